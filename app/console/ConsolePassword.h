#pragma once

#include <string>

#include "app/install/InstallEnvironment.h"

// The message of a console run told to ask for the password (--ask-password) without a terminal
// to ask on: the program then ends with the status of a wrong command line.
inline constexpr const char* kNoTerminalForPassword =
    "--ask-password: пароль можно ввести только на терминале, а стандартный ввод - не терминал. "
    "Задайте пароль в ISC_PASSWORD";

// True when --ask-password can ask: standard input is a terminal.
bool CanAskPassword();

// The database password of a console run, never taken from the command line: with `askPassword`,
// what the user types at a prompt without echo (even when ISC_PASSWORD is set: the option typed
// now wins; the caller has made sure of a terminal with CanAskPassword); else ISC_PASSWORD when
// set; else the installation's default, as the window takes it.
std::string ConsoleDatabasePassword(bool askPassword, const TInstallEnvironment& environment);
