// The program's entry: answers --help and --version, makes sure the display opens, starts the progress
// viewer's unit and the logger's unit, puts Qt's own words into Russian, runs the main window's message
// loop, and ends in reverse order; the main window writes its exit line last, after both units have shut
// down.

#include <QCoreApplication>
#include <cstdio>
#include <iostream>
#include <memory>

#include "app/form/Application.h"
#include "app/form/QtMessageBoxes.h"
#include "app/form/RussianQtWords.h"
#include "app/form/Unit_20110725.h"
#include "app/framework/ApplicationText.h"
#include "app/install/CommandLine.h"
#include "app/install/LogLocation.h"
#include "app/main/DisplayCheck.h"
#include "app/main/UnitScope.h"
#include "app/settings/InstallSettings.h"
#include "logger/QLXLogger.h"
#include "platform/db/IBClientLocale.h"
#include "progress/ProgressViewer.h"

int main(int argc, char** argv) {
    const TInstallEnvironment environment = CurrentInstallEnvironment();
    if (const auto exitCode = AnswerCommandLine({argv + 1, argv + argc}, environment, std::cout, std::cerr)) {
        return *exitCode;
    }
    TDisplayCheck display;
    if (!display.Problem().empty()) {
        std::fprintf(stderr, "RaruduzUZ: %s\n", display.Problem().c_str());
        return 1;
    }
    try {
        TUnitScope viewerUnit(ProgressViewerUnitInitialize, ProgressViewerUnitFinalize);
        TUnitScope loggerUnit(QLXLoggerUnitInitialize, QLXLoggerUnitFinalize);
        TApplication application(argc, argv);
        // After the application object, which takes the environment's locale.
        UseUtf8CharacterType();
        display.Release();
        TRussianQtWords qtWords;
        if (!qtWords.Loaded()) {
            std::fprintf(stderr,
                         "RaruduzUZ: переводы Qt на русский не найдены в %s (пакет qt6-translations-l10n): "
                         "диалог выбора файла будет на английском.\n",
                         TRussianQtWords::Folder().toStdString().c_str());
        }
        TQtMessageBoxes boxes(ApplicationTitle(QCoreApplication::applicationFilePath().toStdString()));
        application.SetMessageBoxes(&boxes);

        auto Form1 = std::make_unique<TForm1>(boxes, InstalledDatabasePassword(environment),
                                              PrepareLogFile(environment));
        Form1->show();
        const int exitCode = application.exec();

        loggerUnit.Close();
        viewerUnit.Close();
        Form1.reset();
        return exitCode;
    } catch (const std::exception& failure) {
        std::fprintf(stderr, "RaruduzUZ: %s\n", failure.what());
        return 1;
    }
}
