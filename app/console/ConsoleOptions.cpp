#include "app/console/ConsoleOptions.h"

#include <CLI/CLI.hpp>
#include <algorithm>

#include "app/framework/DefaultDatabase.h"
#include "app/install/CommandLine.h"

namespace {

constexpr const char* kDescription =
    "Восстанавливает записи отливов по таблице событий, без окна.\n"
    "Пароль БД с --ask-password вводится на терминале, иначе берётся из ISC_PASSWORD,\n"
    "иначе из настроек установки. Коды выхода: 0 - в порядке или сохранено,\n"
    "3 - найдены записи, не сохранены; 1 - ошибка; 2 - ошибка в командной строке;\n"
    "129, 130, 143 - прервано сигналом SIGHUP, Ctrl+C, SIGTERM (несохранённое отменено).";

// The options both commands take.
void AddCommonOptions(CLI::App& command, TConsoleOptions& options) {
    auto* host = command.add_option("--host", options.Host, "Компьютер (сервер БД)")->capture_default_str();
    auto* port = command.add_option("--port", options.Port, "Порт")->capture_default_str();
    auto* database =
        command.add_option("DATABASE", options.Database, "Файл базы данных, как его видит сервер");
    auto* stations = command.add_option("--stations", options.Stations,
                                        "Список станций: по строке host[/port]:database, # - комментарий");
    // The list names every station's server and database itself.
    stations->excludes(database)->excludes(host)->excludes(port);
    command.add_option("--jobs", options.Jobs, "Сколько станций обрабатывать одновременно")
        ->check(CLI::PositiveNumber)
        ->capture_default_str();
    command.add_option("--report", options.Report, "Отчёт о найденных записях в CSV (UTF-8)");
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
