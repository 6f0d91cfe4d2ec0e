#pragma once

#include <string>

#include "app/install/InstallEnvironment.h"

// The database password of a console run, never taken from the command line: ISC_PASSWORD when
// set; else, with `askPassword` and a terminal on standard input, what the user types at a
// prompt without echo; else the installation's default, as the window takes it.
std::string ConsoleDatabasePassword(bool askPassword, const TInstallEnvironment& environment);
