#include "app/console/ConsoleOptions.h"

#include <CLI/CLI.hpp>
#include <algorithm>

#include "app/console/StationTarget.h"
#include "app/framework/DefaultDatabase.h"
#include "app/install/CommandLine.h"

namespace {

constexpr const char* kDescription =
    "Восстанавливает записи отливов по таблице событий, без окна.\n"
    "Пароль БД с --ask-password вводится на терминале, иначе берётся из ISC_PASSWORD,\n"
    "иначе из настроек установки.";

constexpr const char* kFooter =
    "Список станций (--stations): по строке host[/port]:database, порт 3050, если не указан;\n"
    "адрес IPv6 - в квадратных скобках: [::1]/3050:/db. Строка, которая начинается с #, -\n"
    "комментарий (# внутри строки - часть имени файла); пустые строки пропускаются.\n"
    "Порт - число от 1 до 65535.\n"
    "\n"
    "Отчёт (--report): CSV в UTF-8 с меткой порядка байтов, разделитель ;, десятичная запятая.\n"
    "Последний столбец \"Итог\": сохранена, не сохранена или отказ сервера. Файл заменяется\n"
    "только готовым отчётом и доступен лишь владельцу.\n"
    "\n"
    "Коды выхода:\n"
    "  0              нечего восстанавливать, или всё найденное сохранено\n"
    "  1              ошибка: соединение, сервер, файл, который не читается или не пишется\n"
    "  2              ошибка в командной строке\n"
    "  3              записи найдены и не сохранены (check или ответ \"нет\")\n"
    "  4              сервер отказался вставить хотя бы одну запись (остальные могли сохраниться)\n"
    "  5              базу данных уже восстанавливает другая программа: ничего не сделано,\n"
    "                 повторите позже\n"
    "  129, 130, 143  прервано сигналом SIGHUP, Ctrl+C (SIGINT), SIGTERM: всё, что не было\n"
    "                 сохранено, отменено\n"
    "С --stations - худший из кодов станций, в порядке: 1, код прерывания, 4, 5, 3, 0.";

// A port that is no number from 1 to 65535 is a wrong command line, said in a plain sentence.
void CheckPort(const std::string& port) {
    if (!ParsePortNumber(port))
        throw CLI::ValidationError("Порт (--port) должен быть числом от 1 до 65535, а не \"" + port + "\"");
}

// The options both commands take.
void AddCommonOptions(CLI::App& command, TConsoleOptions& options) {
    auto* host = command.add_option("--host", options.Host, "Компьютер (сервер БД)")->capture_default_str();
    auto* port = command.add_option("--port", options.Port, "Порт, от 1 до 65535")->capture_default_str();
    auto* database =
        command.add_option("DATABASE", options.Database, "Файл базы данных, как его видит сервер");
    auto* stations = command.add_option(
        "--stations", options.Stations,
        "Список станций: по строке host[/port]:database; строка с # в начале - комментарий");
    // The list names every station's server and database itself.
    stations->excludes(database)->excludes(host)->excludes(port);
    command.add_option("--jobs", options.Jobs, "Сколько станций обрабатывать одновременно")
        ->check(CLI::PositiveNumber)
        ->capture_default_str();
    command.add_option("--report", options.Report, "Отчёт о найденных записях в CSV для электронных таблиц");
    command.add_flag("--quiet", options.Quiet, "Не показывать ход работы");
    command.add_flag("--ask-password", options.AskPassword, "Спросить пароль БД на терминале");
}

}  // namespace

std::optional<int> ParseConsoleOptions(const std::vector<std::string>& arguments, TConsoleOptions& options,
                                       std::ostream& out, std::ostream& err) {
    options.Host = kDefaultHost;
    options.Port = kDefaultPort;
    options.Database = DefaultDatabaseFileName();
    CLI::App app(kDescription, "raruduz");
    app.footer(kFooter);
    app.set_version_flag("--version", std::string("raruduz ") + RARUDUZ_VERSION);
    app.require_subcommand(1);
    CLI::App* check = app.add_subcommand("check", "Найти недостающие записи; ничего не сохраняется");
    CLI::App* restore = app.add_subcommand("restore", "Восстановить недостающие записи");
    AddCommonOptions(*check, options);
    AddCommonOptions(*restore, options);
    restore->add_flag("--yes", options.Yes, "Сохранить без вопроса");
    std::vector<std::string> reversed(arguments.begin() + 1, arguments.end());
    std::reverse(reversed.begin(), reversed.end());
    try {
        app.parse(reversed);
        if (restore->parsed() && !options.Stations.empty() && !options.Yes)
            throw CLI::ValidationError("restore --stations", "требует --yes");
        CheckPort(options.Port);
    } catch (const CLI::CallForHelp&) {
        out << app.help();
        return 0;
    } catch (const CLI::CallForVersion&) {
        out << app.version() << "\n";
        return 0;
    } catch (const CLI::ParseError& failure) {
        err << "raruduz: " << failure.what() << "\n"
            << "Подробнее: raruduz --help\n";
        return kUsageExitCode;
    }
    options.Command = restore->parsed() ? TConsoleCommand::Restore : TConsoleCommand::Check;
    return std::nullopt;
}
