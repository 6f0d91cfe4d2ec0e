/*
 * Turns a failed parse of the command line into one Russian sentence for the user.
 * UsageErrorSentence picks a helper by the type of the CLI11 error, and the helper works out the
 * details from what the parse left in the CLI::App: unused arguments, option counts, exclusions
 * and the command that was parsed. It therefore has to run after the parse, on the same app. An
 * EConsoleUsage skips the helpers, since it already carries its sentence.
 */
#include "app/console/detail/ConsoleUsageErrors.h"

#include "app/install/CommandLine.h"

namespace detail {

namespace {

using TOptions = std::vector<const CLI::Option*>;

// The options of the program and of the command it parsed.
TOptions ParsedOptions(const CLI::App& app) {
    TOptions options = app.get_options();
    // Without a filter, get_subcommands gives only the commands found on the command line; a
    // filter, even one that accepts everything, searches all the defined ones, as CommandsKnowing
    // does.
    for (const CLI::App* command : app.get_subcommands()) {
        const TOptions own = command->get_options();
        options.insert(options.end(), own.begin(), own.end());
    }
    return options;
}

std::string Joined(const std::vector<std::string>& words) {
    std::string text;
    for (const std::string& word : words) text += (text.empty() ? "" : " ") + word;
    return text;
}

// A lone "-" counts as a plain argument, while "-5" counts as an option.
bool IsOption(const std::string& argument) {
    return argument.size() > 1 && argument.front() == '-';
}

// The commands that know the option `name`, but for the parsed one when `others`, joined by "или".
std::string CommandsKnowing(const CLI::App& app, const std::string& name, bool others) {
    std::string commands;
    for (const CLI::App* command : app.get_subcommands([](const CLI::App*) { return true; })) {
        // With `others` the parsed command is left out: the sentence is then about an option found
        // only elsewhere.
        if ((others && command->parsed()) || command->get_option_no_throw(name) == nullptr) continue;
        commands += (commands.empty() ? "" : " или ") + command->get_name();
    }
    return commands;
}

std::string CommandNames(const CLI::App& app) {
    std::string names;
    for (const CLI::App* command : app.get_subcommands([](const CLI::App*) { return true; }))
        names += (names.empty() ? "" : " или ") + command->get_name();
    return names;
}

std::string UnexpectedArguments(const CLI::App& app) {
    // Before the command, CLI11 leaves the arguments to the program itself.
    const std::vector<std::string> beforeCommand = app.remaining(false);
    if (!beforeCommand.empty() && IsOption(beforeCommand.front())) {
        // "--stations=list.txt" is looked up as "--stations"; without a "=" find gives npos and
        // substr keeps the whole argument.
        const std::string name = beforeCommand.front().substr(0, beforeCommand.front().find('='));
        if (!CommandsKnowing(app, name, false).empty()) return "Параметр " + name + " пишется после команды";
    }
    // Now with the arguments left over by the parsed command too. The sentences below speak of one
    // argument, so several are listed together instead.
    const std::vector<std::string> extras = app.remaining(true);
    if (extras.size() != 1) return "Лишние аргументы: " + Joined(extras);
    const std::string& extra = extras.front();
    if (!IsOption(extra)) return "Лишний аргумент: " + extra;
    if (const std::string others = CommandsKnowing(app, extra.substr(0, extra.find('=')), true);
        !others.empty())
        return "Параметр " + extra.substr(0, extra.find('=')) + " есть только у команды " + others;
    return "Неизвестный параметр: " + extra;
}

std::string MissingCommand(const CLI::App& app) {
    // A command was parsed, so what is missing is one of its own required arguments, not the
    // command.
    if (!app.get_subcommands().empty()) return "Не хватает обязательного аргумента";
    const std::vector<std::string> extras = app.remaining(false);
    if (!extras.empty() && !IsOption(extras.front()))
        return "Неизвестная команда: " + extras.front() + " (нужна " + CommandNames(app) + ")";
    return "Не указана команда: " + CommandNames(app);
}

// An option, or a positional argument by its value.
std::string Shown(const CLI::Option* option) {
    // A positional's name alone may mean little to the user, who typed only a value; the first
    // value is shown in brackets after the name.
    if (!option->get_positional() || option->results().empty()) return option->get_name();
    return option->get_name() + " (" + option->results().front() + ")";
}

std::string ExcludedTogether(const CLI::App& app) {
    // CLI11 records an exclusion on both options, so the pair is found whichever of them comes
    // first; options that were not given (count 0) are passed over.
    for (const CLI::Option* option : ParsedOptions(app)) {
        if (option->count() == 0) continue;
        for (const CLI::Option* other : option->get_excludes()) {
            if (other->count() == 0) continue;
            // Puts --stations first in the sentence whichever way round the pair was found, so
            // that the explanation after the colon, added only for it, fits the order. Other pairs
            // keep the order in which they were found.
            const bool stations = other->get_name() == "--stations";
            const std::string first = Shown(stations ? other : option);
            const std::string second = Shown(stations ? option : other);
            const bool list = first == "--stations";
            return first + " нельзя указывать вместе с " + second +
                   (list ? ": сервер, порт и базу данных каждой станции называет список" : "");
        }
    }
    return "Эти параметры нельзя указывать вместе";
}

// An option given twice, or one whose value is missing at the end of the command line.
std::string ValueMismatch(const CLI::App& app, const std::vector<std::string>& arguments) {
    // Repetition is looked for first, because the same CLI11 error covers both cases; only when no
    // option has more than one value is the last argument examined.
    for (const CLI::Option* option : ParsedOptions(app)) {
        if (option->count() > 1) return "Параметр " + option->get_name() + " указан больше одного раза";
    }
    // For a command line ending in "--stations" the sentence names --stations as lacking its
    // value; a "=" and what follows it are cut off.
    if (!arguments.empty() && IsOption(arguments.back()))
        return "После " + arguments.back().substr(0, arguments.back().find('=')) + " нужно значение";
    return "У параметра не хватает значения";
}

}  // namespace

// The exit code travels in the CLI11 error itself, next to the sentence that what() returns.
EConsoleUsage::EConsoleUsage(std::string message)
    : CLI::ParseError("EConsoleUsage", std::move(message), kUsageExitCode) {}

std::string UsageErrorSentence(const CLI::App& app, const CLI::Error& failure,
                               const std::vector<std::string>& arguments) {
    // The classes tested here are siblings under CLI::ParseError, so at most one of the tests
    // matches and their order does not change the result.
    if (dynamic_cast<const EConsoleUsage*>(&failure)) return failure.what();
    if (dynamic_cast<const CLI::ExtrasError*>(&failure)) return UnexpectedArguments(app);
    if (dynamic_cast<const CLI::RequiredError*>(&failure)) return MissingCommand(app);
    if (dynamic_cast<const CLI::ExcludesError*>(&failure)) return ExcludedTogether(app);
    if (dynamic_cast<const CLI::ArgumentMismatch*>(&failure)) return ValueMismatch(app, arguments);
    // The options' own checks turn every value the converters could refuse into an EConsoleUsage.
    return "Командная строка не разобрана: " + Joined(arguments);
}

}  // namespace detail
