// The errors writer's file lies in the temporary folder, which every user shares: a file there that
// another user may have made, or may write, is never used.

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "logger/QLXLogger.h"
#include "tests/logger/support/LogTestSupport.h"

namespace {

namespace fs = std::filesystem;

// A user other than the one running the tests when that is root.
constexpr uid_t kOtherUser = 65534;

enum class TPlanted { OtherUsersFile, LinkToAnOwnFile, EveryoneMayWrite, GroupMayWrite };

struct TPlantedCase {
    const char* name;
    TPlanted planted;
};

std::ostream& operator<<(std::ostream& out, const TPlantedCase& c) {
    return out << c.name;
}

const TPlantedCase kPlantedCases[] = {
    {"OtherUsersFile", TPlanted::OtherUsersFile},
    {"LinkToAnOwnFile", TPlanted::LinkToAnOwnFile},
    {"EveryoneMayWrite", TPlanted::EveryoneMayWrite},
    {"GroupMayWrite", TPlanted::GroupMayWrite},
};

const std::string kPlantedContent = "planted\r\n";

class LogErrorsFileTest : public LoggerUnitTest {
protected:
    std::string OwnErrorsLog() const {
        return InFolder("tmp/QLXLoggerErrorsWriter-" + std::to_string(geteuid()) + ".log");
    }
    // Puts an entry of that kind at `name`; false (with the reason in a skip) when this user cannot.
    bool Plant(const std::string& name, TPlanted planted) {
        if (planted == TPlanted::OtherUsersFile && geteuid() != 0) return false;
        if (planted == TPlanted::LinkToAnOwnFile) {
            WriteBytes(InFolder("own.log"), kPlantedContent);
            return symlink(InFolder("own.log").c_str(), name.c_str()) == 0;
        }
        WriteBytes(name, kPlantedContent);
        if (planted == TPlanted::OtherUsersFile) return chown(name.c_str(), kOtherUser, kOtherUser) == 0;
        return chmod(name.c_str(), planted == TPlanted::EveryoneMayWrite ? 0646 : 0660) == 0;
    }
    // Starts the unit again, so that it chooses its errors file among what lies there now.
    void RestartUnit() {
        QLXLoggerUnitFinalize();
        QLXLoggerUnitInitialize();
    }
    // Makes a line fail, which ErrorsWriter reports.
    void FailALine() {
        TQLXLogger logger(InFolder("missing/x.log"));
        logger.Log("lost", lkInfo);
    }
};

class LogErrorsFilePlantedTest : public LogErrorsFileTest,
                                 public testing::WithParamInterface<TPlantedCase> {};

TEST_P(LogErrorsFilePlantedTest, ReportsGoToTheUsersOwnFileBesideIt) {
    if (!Plant(ErrorsLog(), GetParam().planted))
        GTEST_SKIP() << "a file of another user can only be made as root";
    RestartUnit();
    EXPECT_EQ(ErrorsWriter->FileName(), OwnErrorsLog());
    FailALine();
    EXPECT_EQ(ReadBytes(ErrorsLog()), kPlantedContent);
    EXPECT_EQ(SplitCrLf(ReadBytes(OwnErrorsLog())).size(), 1u);
}

TEST_P(LogErrorsFilePlantedTest, ReportsGoNowhereWhenTheUsersOwnNameIsTakenToo) {
    if (!Plant(ErrorsLog(), TPlanted::LinkToAnOwnFile) || !Plant(OwnErrorsLog(), GetParam().planted))
        GTEST_SKIP() << "a file of another user can only be made as root";
    RestartUnit();
    EXPECT_EQ(ErrorsWriter->FileName(), "");
    FailALine();
    EXPECT_EQ(ReadBytes(ErrorsLog()), kPlantedContent);
    EXPECT_EQ(ReadBytes(OwnErrorsLog()), kPlantedContent);
}

INSTANTIATE_TEST_SUITE_P(Planted, LogErrorsFilePlantedTest, testing::ValuesIn(kPlantedCases),
                         [](const testing::TestParamInfo<TPlantedCase>& info) { return info.param.name; });

TEST_F(LogErrorsFileTest, FileMadeUnderALaxUmaskIsTheUsersAloneAndServesTheNextStartToo) {
    const mode_t old = umask(002);
    FailALine();
    umask(old);
    struct stat info {};
    ASSERT_EQ(stat(ErrorsLog().c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    RestartUnit();
    EXPECT_EQ(ErrorsWriter->FileName(), ErrorsLog());
    FailALine();
    EXPECT_EQ(SplitCrLf(ReadBytes(ErrorsLog())).size(), 2u);
}

TEST_F(LogErrorsFileTest, AnotherUsersFilePlantedAfterTheStartReceivesNoReport) {
    if (geteuid() != 0) GTEST_SKIP() << "a file of another user can only be made as root";
    ASSERT_EQ(ErrorsWriter->FileName(), ErrorsLog());
    ASSERT_TRUE(Plant(ErrorsLog(), TPlanted::OtherUsersFile));
    ASSERT_EQ(chmod(ErrorsLog().c_str(), 0666), 0);
    FailALine();
    EXPECT_EQ(ReadBytes(ErrorsLog()), kPlantedContent);
    EXPECT_FALSE(fs::exists(OwnErrorsLog()));
}

}  // namespace
