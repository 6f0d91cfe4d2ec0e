#include "app/console/ConsolePassword.h"

#include <cstdio>
#include <cstdlib>

#include "app/console/TerminalInput.h"
#include "app/settings/InstallSettings.h"

namespace {

std::string PromptedPassword() {
    std::string password = ReadHiddenLine("Пароль БД: ");
    // The line break the user typed was not echoed.
    std::fputs("\n", stderr);
    return password;
}

}  // namespace

bool CanAskPassword() {
    return StandardInputIsTerminal();
}

std::string ConsoleDatabasePassword(bool askPassword, const TInstallEnvironment& environment) {
    if (askPassword) return PromptedPassword();
    if (const char* fromEnvironment = std::getenv("ISC_PASSWORD")) return fromEnvironment;
    return InstalledDatabasePassword(environment);
}
