/*
 * Takes the database password from the first source that applies, and lets the caller find out
 * beforehand whether a prompt is possible.
 */
#include "app/console/ConsolePassword.h"

#include "app/console/ConsoleOutput.h"
#include "app/console/TerminalInput.h"
#include "app/settings/InstallSettings.h"

namespace {

std::string PromptedPassword() {
    std::string password = ReadHiddenLine("Пароль БД: ");
    // The line break the user typed was not echoed.
    WriteStandardError("\n");
    return password;
}

}  // namespace

bool CanAskPassword() {
    return StandardInputIsTerminal();
}

std::string ConsoleDatabasePassword(bool askPassword, const TInstallEnvironment& environment) {
    // What was typed is returned as it is, even when empty; the other sources are not tried then.
    if (askPassword) return PromptedPassword();
    if (std::optional<std::string> fromEnvironment = EnvironmentVariable("ISC_PASSWORD"))
        return *fromEnvironment;
    return InstalledDatabasePassword(environment);
}
