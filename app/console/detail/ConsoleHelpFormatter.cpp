#include "app/console/detail/ConsoleHelpFormatter.h"

#include <sstream>

namespace detail {

namespace {

// Characters of UTF-8 text: every byte but the continuation bytes of a character.
std::size_t CharacterCount(const std::string& text) {
    std::size_t count = 0;
    for (const char byte : text) count += (static_cast<unsigned char>(byte) & 0xC0) != 0x80;
    return count;
}

}  // namespace

TConsoleHelpFormatter::TConsoleHelpFormatter() {
    label("Usage", "Использование");
    label("OPTIONS", "ПАРАМЕТРЫ");
    label("SUBCOMMAND", "КОМАНДА");
    label("SUBCOMMANDS", "КОМАНДЫ");
    label("Positionals", "Аргументы");
    label("REQUIRED", "ОБЯЗАТЕЛЕН");
    label("Env", "переменная");
    label("Needs", "Требует");
    label("Excludes", "Не вместе с");
    label("TEXT", "ТЕКСТ");
    label("INT", "ЧИСЛО");
}

std::string TConsoleHelpFormatter::make_description(const CLI::App* app) const {
    const std::string& description = app->get_description();
    return description.empty() ? description : description + "\n";
}

std::string TConsoleHelpFormatter::make_option(const CLI::Option* option, bool positional) const {
    return Columns(make_option_name(option, positional) + make_option_opts(option), make_option_desc(option));
}

std::string TConsoleHelpFormatter::make_subcommand(const CLI::App* command) const {
    return Columns(command->get_display_name(true), command->get_description());
}

// As CLI11 lays out a line: the left part indented by two, the description from the column on,
// on a line of its own when the left part reaches the column.
std::string TConsoleHelpFormatter::Columns(const std::string& left, const std::string& right) const {
    const std::string name = "  " + left;
    const std::size_t width = get_column_width();
    std::ostringstream out;
    out << name;
    if (!right.empty()) {
        const std::size_t shown = CharacterCount(name);
        out << (shown >= width ? "\n" + std::string(width, ' ') : std::string(width - shown, ' '));
        for (const char c : right) {
            out << c;
            if (c == '\n') out << std::string(width, ' ');
        }
    }
    out << "\n";
    return out.str();
}

void SetRussianHelpFlag(CLI::App& command) {
    command.set_help_flag("-h,--help", "Показать эту справку и выйти")->group(kOptionsGroup);
}

}  // namespace detail
