#include <string>

#include "logger/detail/LogRotation.h"
#include "platform/files/FileStream.h"
#include "platform/files/FileSystem.h"
#include "platform/sysutils/SystemError.h"
#include "tests/logger/limits/LimitsTestSupport.h"
#include "tests/support/system/TestChild.h"

// Windows does not rename a file that another program has open: a rotation then fails, is reported,
// and happens at the first line after the other program let go, with no line lost.

namespace {

class LogRotationWindowsTest : public LoggerUnitTest {};

TEST_F(LogRotationWindowsTest, RotationWaitsUntilAViewerLetsGoOfTheLog) {
    const std::string logName = InFolder("viewed.log");
    WriteBytes(logName, Filler(900, 'a'));
    TQLXLogger logger(logName);
    logger.FMaxSize = 600;  // trigger above 800 bytes
    logger.FTrimInPlace = false;
    logger.FShowKindTag = false;
    {
        TTestChild viewer("ViewLog", {logName});
        ASSERT_TRUE(viewer.WaitReady());
        logger.Log("while viewed", lkPlain);
        EXPECT_FALSE(FileExists(logName + "000"));
        const auto reports = SplitCrLf(ReadBytes(ErrorsLog()));
        ASSERT_EQ(reports.size(), 1u);
        EXPECT_NE(reports[0].find("Log rotation incomplete."), std::string::npos) << reports[0];
        EXPECT_NE(reports[0].find(SysErrorMessage(ERROR_SHARING_VIOLATION)), std::string::npos) << reports[0];
    }
    logger.Log("after the viewer", lkPlain);
    const std::string rotated = ReadBytes(logName + "000");
    EXPECT_EQ(rotated.substr(0, 900), Filler(900, 'a'));
    EXPECT_NE(rotated.find("while viewed"), std::string::npos);
    EXPECT_NE(rotated.find("after the viewer"), std::string::npos);
    EXPECT_FALSE(FileExists(logName));
}

}  // namespace
