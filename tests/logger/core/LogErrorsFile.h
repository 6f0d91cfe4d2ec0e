#pragma once

#include <string>

#include "logger/QLXLogger.h"
#include "platform/files/FileSystem.h"
#include "platform/sysutils/System.h"
#include "tests/logger/support/LogTestSupport.h"

// The tests of the errors writer's file: its two names in the test's temporary folder, a start of
// the logger unit that chooses among what lies there now, and a line that fails and is reported.
class LogErrorsFileTest : public LoggerUnitTest {
protected:
    const std::string kPlantedContent = "planted\r\n";

    // The name of the user's own beside the shared one.
    std::string OwnErrorsLog() const {
        return InFolder("tmp") + PathDelim + "QLXLoggerErrorsWriter-" + std::to_string(GetCurrentUserId()) +
               ".log";
    }
    // Starts the unit again, so that it chooses its errors file among what lies there now.
    static void RestartUnit() {
        QLXLoggerUnitFinalize();
        QLXLoggerUnitInitialize();
    }
    // Makes a line fail, which ErrorsWriter reports.
    void FailALine() const {
        TQLXLogger logger(InFolder("missing") + PathDelim + "x.log");
        logger.Log("lost", lkInfo);
    }
};
