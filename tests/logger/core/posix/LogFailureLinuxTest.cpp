#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>

#include <filesystem>

#include "logger/QLXLogger.h"
#include "platform/files/FileStream.h"
#include "tests/logger/core/LogFailureReports.h"
#include "tests/logger/support/LogTestSupport.h"

// Failures that Linux lets a test bring about: a file size limit, and symbolic links planted by
// another user.

namespace {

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

}  // namespace
