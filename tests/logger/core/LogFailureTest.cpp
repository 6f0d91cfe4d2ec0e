#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>

#include <filesystem>

#include "logger/QLXLogger.h"
#include "platform/files/FileStream.h"
#include "platform/text/Cp1251.h"
#include "tests/logger/support/LogTestSupport.h"

namespace {

class LogFailureTest : public LoggerUnitTest {};

// The report text of a failed line, as the errors writer's file holds it after its time stamp.
std::string Report(const std::string& stage, const std::string& file, const std::string& text,
                   const std::string& message, const std::string& className) {
    return Utf8ToCp1251(" Ошибка при попытке записи (" + stage + ") в лог \"" + file + "\" строки [" + text +
                        "]: " + message + " <" + className + ">");
}

// The message with which the file layer refuses to open the file in this mode.
std::string OpenFailureOf(const std::string& file, std::uint16_t mode) {
    try {
        TFileStream stream(file, mode);
    } catch (const EFileStreamError& e) {
        return e.Message();
    }
    return "opened";
}

TEST_F(LogFailureTest, MissingFolderGivesOneCreateReportAtOnceAndNothingReachesTheCaller) {
    const std::string file = InFolder("missing/x.log");
    TQLXLogger logger(file);
    // One attempt and no retrying: a retried open would hold this test past its time-out.
    const std::int32_t oldTimeout = LogOpenTimeout;
    LogOpenTimeout = 600 * 1000;
    EXPECT_NO_THROW(logger.Log("  lost line \r\n", lkInfo));
    LogOpenTimeout = oldTimeout;

    const auto lines = SplitCrLf(ReadBytes(ErrorsLog()));
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].substr(23),
              Report("fmCreate", file, "lost line", OpenFailureOf(file, fmCreate), "EFCreateError"));
}

// Lets a file grow by only a few more bytes while it lives: writes past that end short.
struct FileSizeLimit {
    rlimit old{};
    sighandler_t oldHandler;
    explicit FileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &old);
        oldHandler = signal(SIGXFSZ, SIG_IGN);
        rlimit limit = old;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &old);
        signal(SIGXFSZ, oldHandler);
    }
};

TEST_F(LogFailureTest, ShortWriteIsReportedAndLeavesNoHalfLine) {
    const std::string file = InFolder("full.log");
    const std::string before = std::string(4000, 'x') + "\r\n";
    WriteBytes(file, before);
    TQLXLogger logger(file);
    logger.FTimeFormat = "\"05.03.2012 10:15:30.250\"";
    {
        FileSizeLimit limit(before.size() + 10);
        logger.Log("a line longer than the room that is left", lkPlain);
    }
    EXPECT_EQ(ReadBytes(file), before);
    const auto lines = SplitCrLf(ReadBytes(ErrorsLog()));
    ASSERT_EQ(lines.size(), 1u);
    const std::string head =
        Report("fmOpenReadWrite-OK", file, "05.03.2012 10:15:30.250 a line longer than the room that is left",
               "", "");
    EXPECT_EQ(lines[0].substr(23, head.size() - 3), head.substr(0, head.size() - 3)) << lines[0];
    EXPECT_NE(lines[0].find("<EWriteError>"), std::string::npos) << lines[0];

    logger.Log("next", lkPlain);  // with room again the log goes on
    EXPECT_EQ(SplitCrLf(ReadBytes(file)).size(), 2u);
}

TEST_F(LogFailureTest, LinkPlantedAsALogIsNeitherWrittenThroughNorCreatedAndTheFailureIsReported) {
    const std::string victim = InFolder("victim.log");
    WriteBytes(victim, "victim's content\r\n");
    struct LinkCase {
        const char* link;
        std::string target;
        const char* stage;
        std::uint16_t mode;
        const char* className;
    };
    const LinkCase cases[] = {
        {"link.log", victim, "fmOpenReadWrite", fmOpenReadWrite, "EFOpenError"},
        {"dangling.log", InFolder("nowhere.log"), "fmCreate", fmCreate, "EFCreateError"}};
    for (const auto& c : cases) {
        const std::string file = InFolder(c.link);
        // Planted once the logger has its name: a link there before is judged when the name is
        // set (LogLinkTest); one that comes later is never followed.
        TQLXLogger logger(file);
        ASSERT_EQ(symlink(c.target.c_str(), file.c_str()), 0);
        EXPECT_NO_THROW(logger.Log("line", lkInfo));
        const auto reports = SplitCrLf(ReadBytes(ErrorsLog()));
        ASSERT_FALSE(reports.empty());
        EXPECT_EQ(reports.back().substr(23),
                  Report(c.stage, file, "line", OpenFailureOf(file, c.mode | fmNoFollow), c.className));
    }
    EXPECT_EQ(ReadBytes(victim), "victim's content\r\n");
    EXPECT_FALSE(std::filesystem::exists(InFolder("nowhere.log")));
    EXPECT_EQ(SplitCrLf(ReadBytes(ErrorsLog())).size(), 2u);
}

TEST_F(LogFailureTest, LinkPlantedAsTheErrorsLogIsNeitherAppendedToNorTrimmed) {
    const std::string victim = InFolder("victim.log");
    const std::string content = std::string(200, 'v') + "\r\n";
    WriteBytes(victim, content);
    ASSERT_EQ(symlink(victim.c_str(), ErrorsLog().c_str()), 0);
    ErrorsWriter->FMaxSize = 16;  // any line appended would be followed by a trim of the file
    TQLXLogger logger(InFolder("missing/x.log"));
    EXPECT_NO_THROW(logger.Log("lost", lkInfo));
    EXPECT_EQ(ReadBytes(victim), content);
    EXPECT_TRUE(std::filesystem::is_symlink(ErrorsLog()));
}

TEST_F(LogFailureTest, FailingErrorsWriterMarksItsFeedAndReportsNoFurther) {
    ErrorsWriter->SetFileName(InFolder("missing/errors.log"));
    ErrorsWriter->FFeedWindow = 1;
    TQLXLogger logger(InFolder("missing/x.log"));
    logger.FFeedWindow = 1;
    logger.Log("lost", lkInfo);

    const auto feed = logger.FeedLines();
    ASSERT_EQ(feed.size(), 1u);
    EXPECT_EQ(feed[0].substr(23), " [инф] lost <Ошибка при записи в лог>");
    const auto errorsFeed = ErrorsWriter->FeedLines();
    ASSERT_EQ(errorsFeed.size(), 1u);
    EXPECT_NE(errorsFeed[0].find("<Ошибка при записи в лог>"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(ErrorsLog()));
}

TEST_F(LogFailureTest, LoggerThatOutlivesTheUnitKeepsWritingUnreported) {
    const std::string file = InFolder("main.log");
    TQLXLogger logger(file);
    QLXLoggerUnitFinalize();
    EXPECT_EQ(ErrorsWriter, nullptr);
    logger.Log("exit line", lkInfo);
    logger.SetFileName(InFolder("missing/x.log"));
    EXPECT_NO_THROW(logger.Log("lost", lkInfo));
    QLXLoggerUnitInitialize();  // for the fixture's own shut-down

    const auto lines = SplitCrLf(ReadBytes(file));
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].substr(23), " [\xE8\xED\xF4] exit line");
    EXPECT_FALSE(std::filesystem::exists(ErrorsLog()));
}

}  // namespace
