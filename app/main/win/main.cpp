// The windowed program's entry on Windows: answers --help and --version in a box, starts the progress
// viewer's unit and the logger's unit, runs the main window's message loop, and ends in reverse
// order; the main window writes its exit line last, after both units have shut down.

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/form/win/MainWindow.h"
#include "app/form/win/WinMessageBoxes.h"
#include "app/framework/ApplicationText.h"
#include "app/install/CommandLine.h"
#include "app/install/LogLocation.h"
#include "app/install/ProgramArguments.h"
#include "app/main/UnitScope.h"
#include "app/settings/InstallSettings.h"
#include "logger/QLXLogger.h"
#include "platform/db/IBClientLocale.h"
#include "platform/sysutils/System.h"
#include "platform/sysutils/win/WideText.h"
#include "platform/sysutils/win/WinApi.h"
#include "progress/ProgressViewer.h"

namespace {

// A windowed program has no console: what the command line asks for is shown in a box.
void ShowProgramBox(const std::string& text, bool failure) {
    MessageBoxW(nullptr, Utf8ToWide(text).c_str(), L"RaruduzUZ",
                MB_OK | MB_SETFOREGROUND | (failure ? MB_ICONERROR : MB_ICONINFORMATION));
}

}  // namespace

int main(int argc, char** argv) {
    // The system's controls in the look of the system's visual styles (the manifest asks for
    // common controls 6).
    INITCOMMONCONTROLSEX controls{sizeof controls, ICC_STANDARD_CLASSES};
    InitCommonControlsEx(&controls);
    const TInstallEnvironment environment = CurrentInstallEnvironment();
    std::ostringstream out;
    std::ostringstream err;
    // The arguments after the program's own name.
    std::vector<std::string> arguments = ProgramArguments(argc, argv);
    if (!arguments.empty()) arguments.erase(arguments.begin());
    if (const auto exitCode = AnswerCommandLine(arguments, environment, out, err)) {
        ShowProgramBox(out.str() + err.str(), *exitCode != 0);
        return *exitCode;
    }
    try {
        TUnitScope viewerUnit(ProgressViewerUnitInitialize, ProgressViewerUnitFinalize);
        TUnitScope loggerUnit(QLXLoggerUnitInitialize, QLXLoggerUnitFinalize);
        UseUtf8CharacterType();
        TWinMessageBoxes boxes(ApplicationTitle(ProgramFileName()));

        auto Form1 = std::make_unique<TMainWindow>(boxes, InstalledDatabasePassword(environment),
                                                   PrepareLogFile(environment));
        Form1->Show();
        const int exitCode = Form1->RunMessageLoop();

        loggerUnit.Close();
        viewerUnit.Close();
        Form1.reset();
        return exitCode;
    } catch (const std::exception& failure) {
        ShowProgramBox(failure.what(), true);
        return 1;
    }
}
