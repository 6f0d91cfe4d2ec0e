#pragma once

#include <CLI/CLI.hpp>
#include <string>

namespace detail {

// The console's help in Russian through CLI11's own layout: its words ("Usage", "OPTIONS",
// "Excludes", ...) are labels given ours, and the two columns line up by characters rather than
// bytes, so that Russian words in the left column keep the descriptions in line.
class TConsoleHelpFormatter : public CLI::Formatter {
public:
    TConsoleHelpFormatter();

    // The description alone: CLI11's English notes on required options never apply here.
    std::string make_description(const CLI::App* app) const override;
    std::string make_option(const CLI::Option* option, bool positional) const override;
    std::string make_subcommand(const CLI::App* command) const override;

private:
    std::string Columns(const std::string& left, const std::string& right) const;
};

// The groups the help lists options and commands under.
inline constexpr const char* kOptionsGroup = "Параметры";
inline constexpr const char* kCommandsGroup = "Команды";

// Gives `command` the Russian help flag in the Russian group; a command made by add_subcommand
// takes its parent's flag before its parent's group, so it needs this once more.
void SetRussianHelpFlag(CLI::App& command);

}  // namespace detail
