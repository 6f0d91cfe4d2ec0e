/*
 * Turns the command line into TConsoleOptions with CLI11, or answers it on the spot and returns
 * the exit status. ParseConsoleOptions sets the defaults, declares the `check` and `restore`
 * commands over the same options object, and parses. Validators made by Check look at the raw text
 * of a value and throw a Russian sentence when it is wrong. Those complaints, CLI11's own errors
 * and the requests for help or version all end in one catch block, which chooses the stream and
 * the status.
 */
#include "app/console/ConsoleOptions.h"

#include <CLI/CLI.hpp>
#include <functional>
#include <memory>

#include "app/console/StationTarget.h"
#include "app/console/detail/ConsoleHelpFormatter.h"
#include "app/console/detail/ConsoleUsageErrors.h"
#include "app/framework/DefaultDatabase.h"
#include "app/install/CommandLine.h"

namespace {

constexpr const char* kDescription =
    "Восстанавливает записи отливов по таблице событий, без окна.\n"
    "Пароль БД с --ask-password вводится на терминале, иначе берётся из ISC_PASSWORD,\n"
    "иначе из настроек установки.";

// The exit statuses, the port limits and the report's last column are written out here by hand, so
// a change of that behaviour has to be repeated in this text.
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

// Used by the check of --jobs, by its complaint and by its help line, so the three agree.
constexpr int kMostJobs = 100;

// A whole number from `low` to `high` written in decimal digits alone.
std::optional<int> WholeNumber(const std::string& text, int low, int high) {
    // A sign, a space or a decimal point is refused here, which leaves only characters that the
    // digit arithmetic below can take.
    if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos) return std::nullopt;
    long long number = 0;
    for (const char digit : text) {
        number = number * 10 + (digit - '0');
        // Leaving at the first excess keeps a long text from overflowing `number`: with `high`
        // 100, "99999999999999999999" stops at 999.
        if (number > high) return std::nullopt;
    }
    // The lower limit can be tested only when all digits are in: "0" fails for a limit of 1, while
    // "007" passes as 7.
    if (number < low) return std::nullopt;
    return static_cast<int>(number);
}

// A check of an option's value that says what is wrong in a plain sentence, before anything
// connects. CLI11 converts a value only once it has passed.
CLI::Validator Check(std::function<std::string(const std::string&)> complaint) {
    return CLI::Validator(
        [complaint](std::string& value) {
            // The complaint is thrown rather than returned, because CLI11 would wrap a returned
            // text in a validation error of its own. An empty complaint means the value is
            // accepted.
            if (std::string text = complaint(value); !text.empty()) throw detail::EConsoleUsage(text);
            return std::string();
        },
        "");
}

// Only checks: the port stays in the options as the text that was typed.
std::string PortComplaint(const std::string& port) {
    if (ParsePortNumber(port)) return {};
    return "Порт (--port) должен быть числом от 1 до 65535, а не \"" + port + "\"";
}

std::string JobsComplaint(const std::string& jobs) {
    if (WholeNumber(jobs, 1, kMostJobs)) return {};
    return "Число станций, обрабатываемых одновременно (--jobs), должно быть целым от 1 до " +
           std::to_string(kMostJobs) + ", а не \"" + jobs + "\"";
}

// A flag takes no value: CLI11 gives "true" for the flag alone.
CLI::Option* AddFlag(CLI::App& command, const std::string& name, bool& value,
                     const std::string& description) {
    // The lambda holds its own copy of `name`, since it runs during parsing, after this function
    // has returned. "--yes=false" is refused rather than read as a missing flag.
    return command.add_flag(name, value, description)->check(Check([name](const std::string& given) {
        return given == "true" ? std::string()
                               : "Флаг " + name + " пишется без значения, а не " + name + "=" + given;
    }));
}

// The options both commands take.
void AddCommonOptions(CLI::App& command, TConsoleOptions& options) {
    detail::SetRussianHelpFlag(command);
    // capture_default_str takes the variable's value at this moment for the help, so the host and
    // port defaults must already be in `options`.
    auto* host = command.add_option("--host", options.Host, "Компьютер (сервер БД)")
                     ->type_name("КОМПЬЮТЕР")
                     ->capture_default_str();
    auto* port = command.add_option("--port", options.Port, "Порт, от 1 до 65535")
                     ->type_name("ПОРТ")
                     ->check(Check(PortComplaint))
                     ->capture_default_str();
    // A name without dashes makes this a positional argument. It is not required: when it is left
    // out, the default database name already in `options` stays.
    auto* database =
        command.add_option("DATABASE", options.Database, "Файл базы данных, как его видит сервер")
            ->type_name("");
    auto* stations = command.add_option(
        "--stations", options.Stations,
        "Список станций: по строке host[/port]:database; строка с # в начале - комментарий");
    // CLI11 applies an exclusion only to options actually given, so the defaults of host, port and
    // database do not clash with --stations.
    stations->type_name("ФАЙЛ");
    // The list names every station's server and database itself.
    stations->excludes(database)->excludes(host)->excludes(port);
    command
        .add_option("--jobs", options.Jobs,
                    "Сколько станций обрабатывать одновременно, от 1 до " + std::to_string(kMostJobs))
        ->type_name("N")
        ->check(Check(JobsComplaint))
        ->capture_default_str();
    command.add_option("--report", options.Report, "Отчёт о найденных записях в CSV для электронных таблиц")
        ->type_name("ФАЙЛ.csv");
    AddFlag(command, "--quiet", options.Quiet, "Не показывать ход работы");
    AddFlag(command, "--ask-password", options.AskPassword, "Спросить пароль БД на терминале");
}

// Where the log is and how to read it, after the fixed part of the help.
std::string Footer(const std::string& logFileName) {
    return std::string(kFooter) + "\n\nЛог: " + logFileName +
           "\n  общий с окном RaruduzUZ; Windows-1251, строки через CR LF (прочитать: iconv -f cp1251 ФАЙЛ);"
           "\n  около 1 МБ: самые старые строки удаляются первыми.";
}

}  // namespace

std::optional<int> ParseConsoleOptions(const std::vector<std::string>& arguments,
                                       const std::string& logFileName, TConsoleOptions& options,
                                       std::ostream& out, std::ostream& err) {
    // These must be set before the options are declared: parsing overwrites only what the user
    // gives, and the help shows the values found at declaration.
    options.Host = kDefaultHost;
    options.Port = kDefaultPort;
    options.Database = DefaultDatabaseFileName();
    // Skips the program's name, so `arguments` must hold at least that one element.
    const std::vector<std::string> given(arguments.begin() + 1, arguments.end());
    CLI::App app(kDescription, "raruduz");
    app.formatter(std::make_shared<detail::TConsoleHelpFormatter>());
    // `given` is captured by reference; it is declared before `app` and so outlives the stored
    // function.
    app.failure_message([&given](const CLI::App* parsed, const CLI::Error& failure) {
        return "raruduz: " + detail::UsageErrorSentence(*parsed, failure, given) +
               "\nПодробнее: raruduz --help\n";
    });
    // CLI11 on Windows would take "/db/A.FDB" for an option "/db": a server's path starts with "/".
    // The commands made below inherit this.
    app.allow_windows_style_options(false);
    // CLI11 hands these defaults to options added later and to commands created later, so this
    // line has to precede both.
    app.option_defaults()->group(detail::kOptionsGroup);
    detail::SetRussianHelpFlag(app);
    app.set_version_flag("--version", std::string("raruduz ") + RARUDUZ_VERSION, "Показать версию и выйти");
    // The two commands take over this group when they are created, which lists them under that
    // heading.
    app.group(detail::kCommandsGroup);
    app.footer(Footer(logFileName));
    // Exactly one command: a command line without any is an error, not a silent `check`.
    app.require_subcommand(1);
    CLI::App* check = app.add_subcommand("check", "Найти недостающие записи; ничего не сохраняется");
    CLI::App* restore = app.add_subcommand("restore", "Восстановить недостающие записи");
    // Both commands write into the same `options`; only the one named on the command line is
    // parsed, so they do not disturb each other.
    AddCommonOptions(*check, options);
    AddCommonOptions(*restore, options);
    // Declared for `restore` alone, so `check --yes` is a usage error.
    AddFlag(*restore, "--yes", options.Yes, "Сохранить без вопроса");
    // CLI11 takes the arguments from the back of the vector.
    std::vector<std::string> reversed(given.rbegin(), given.rend());
    try {
        app.parse(reversed);
        // Tested after parsing, when the order of the options no longer matters. Throwing inside
        // the try block reports it the same way as any other wrong command line.
        if (restore->parsed() && !options.Stations.empty() && !options.Yes)
            throw detail::EConsoleUsage(
                "restore --stations требует --yes: со списком станций программа не спрашивает, сохранять ли");
    } catch (const CLI::ParseError& failure) {
        // Help and version on `out`; a wrong command line as one sentence on `err`.
        app.exit(failure, out, err);
        // CLI11 also signals help and version by throwing, with the code Success; every other code
        // becomes the one usage status.
        return failure.get_exit_code() == static_cast<int>(CLI::ExitCodes::Success) ? 0 : kUsageExitCode;
    }
    // Exactly one command was parsed, so if it is not `restore` it is `check`.
    options.Command = restore->parsed() ? TConsoleCommand::Restore : TConsoleCommand::Check;
    return std::nullopt;
}
