#include "app/install/CommandLine.h"

#include "app/install/LogLocation.h"
#include "app/settings/InstallSettings.h"

namespace {

constexpr const char* kUsage = "Usage: RaruduzUZ [--help | --version]\n";

void PrintSettingsPlaces(const TInstallEnvironment& environment, std::ostream& out) {
    const auto found = FindSettingsFolder(environment);
    if (found) {
        out << "Settings: " << *found << kInstallSettingsFileName << "\n";
    } else {
        out << "Settings: none found; the built-in defaults apply.\n";
    }
    out << "  The first " << kInstallSettingsFileName << " found in these folders is read:\n";
    for (const std::string& folder : SettingsFolders(environment)) out << "    " << folder << "\n";
}

void PrintHelp(const TInstallEnvironment& environment, std::ostream& out) {
    out << kUsage
        << "\n"
           "Restores the dispensing records that are missing from a fuel station's database.\n"
           "The window asks for the database file, the server computer, its port and the\n"
           "database password; the restored records are saved only after you confirm.\n"
           "\n"
           "  --help     show this text and exit\n"
           "  --version  show the version and exit\n"
           "\n"
        << "Log:      " << LogFilePath(environment) << "\n";
    PrintSettingsPlaces(environment, out);
    out << "\n"
           "Exit status: 0 when the window was closed, 1 when the program could not start\n"
           "(no display, for one), 2 for a wrong command line.\n";
}

}  // namespace

std::optional<int> AnswerCommandLine(const std::vector<std::string>& arguments,
                                     const TInstallEnvironment& environment, std::ostream& out,
                                     std::ostream& err) {
    if (arguments.empty()) return std::nullopt;
    if (arguments.size() == 1 && arguments.front() == "--version") {
        out << "RaruduzUZ " << RARUDUZ_VERSION << "\n";
        return 0;
    }
    if (arguments.size() == 1 && arguments.front() == "--help") {
        PrintHelp(environment, out);
        return 0;
    }
    if (arguments.size() == 1) {
        err << "RaruduzUZ: unknown argument \"" << arguments.front() << "\"\n";
    } else {
        err << "RaruduzUZ: too many arguments\n";
    }
    err << kUsage << "Try \"RaruduzUZ --help\" for more.\n";
    return kUsageExitCode;
}
