/*
 * Makes log writes fail by naming a file in a folder that does not exist, and checks what is left
 * behind. A failed line goes from the logger to the unit's shared ErrorsWriter, which writes a
 * report to its own file, while the caller sees no exception. Further tests take that second stage
 * away, by making the errors writer fail too or by finalizing the unit.
 */
#include "logger/QLXLogger.h"
#include "platform/files/FileStream.h"
#include "platform/files/FileSystem.h"
#include "platform/text/Cp1251.h"
#include "tests/logger/core/LogFailureReports.h"
#include "tests/logger/support/LogTestSupport.h"

namespace {

TEST_F(LogFailureTest, MissingFolderGivesOneCreateReportAtOnceAndNothingReachesTheCaller) {
    const std::string file = InFolder("missing/x.log");
    TQLXLogger logger(file);
    // One attempt and no retrying: a retried open would hold this test past its time-out.
    const std::int32_t oldTimeout = LogOpenTimeout;
    // The time-out is shared by the whole unit, so it is put back before the first ASSERT, which
    // could leave the test early.
    LogOpenTimeout = 600 * 1000;
    EXPECT_NO_THROW(logger.Log("  lost line \r\n", lkInfo));
    LogOpenTimeout = oldTimeout;

    const auto lines = SplitCrLf(ReadBytes(ErrorsLog()));
    ASSERT_EQ(lines.size(), 1u);
    // The stamp "dd.mm.yyyy hh:nn:ss.zzz" takes 23 characters, and the report starts after it. The
    // reason is taken from opening the same file here, so the test does not depend on the system's
    // wording.
    EXPECT_EQ(lines[0].substr(23),
              Report("fmCreate", file, "lost line", OpenFailureOf(file, fmCreate), "EFCreateError"));
}

// The report of the failed line fails as well. It must end as a mark in the errors writer's own
// feed, since reporting that failure again could go on without end.
TEST_F(LogFailureTest, FailingErrorsWriterMarksItsFeedAndReportsNoFurther) {
    ErrorsWriter->SetFileName(InFolder("missing/errors.log"));
    ErrorsWriter->FFeedWindow = FeedWindow(1);
    TQLXLogger logger(InFolder("missing/x.log"));
    logger.FFeedWindow = FeedWindow(1);
    logger.Log("lost", lkInfo);

    const auto feed = logger.FeedLines();
    ASSERT_EQ(feed.size(), 1u);
    EXPECT_EQ(feed[0].substr(23), " [инф] lost <Ошибка при записи в лог>");
    const auto errorsFeed = ErrorsWriter->FeedLines();
    ASSERT_EQ(errorsFeed.size(), 1u);
    EXPECT_NE(errorsFeed[0].find("<Ошибка при записи в лог>"), std::string::npos);
    EXPECT_FALSE(FileExists(ErrorsLog()));
}

TEST_F(LogFailureTest, LoggerThatOutlivesTheUnitKeepsWritingUnreported) {
    const std::string file = InFolder("main.log");
    TQLXLogger logger(file);
    QLXLoggerUnitFinalize();
    EXPECT_EQ(ErrorsWriter, nullptr);
    logger.Log("exit line", lkInfo);
    // The first line showed that writing needs no errors writer; this name makes a line fail while
    // ErrorsWriter is null, so there is nowhere to report it.
    logger.SetFileName(InFolder("missing/x.log"));
    EXPECT_NO_THROW(logger.Log("lost", lkInfo));
    QLXLoggerUnitInitialize();  // for the fixture's own shut-down

    const auto lines = SplitCrLf(ReadBytes(file));
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].substr(23), " [\xE8\xED\xF4] exit line");
    EXPECT_FALSE(FileExists(ErrorsLog()));
}

}  // namespace
