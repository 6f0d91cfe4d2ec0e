// The errors writer's file on Linux: the mode it is made with, and a file another user puts in its
// place after the start (as root, where a test can make another user's file).

#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "tests/logger/core/LogErrorsFile.h"
#include "tests/logger/core/PlantedEntries.h"

namespace {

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
    ASSERT_EQ(ErrorsWriter->FileName(), ErrorsLog());
    std::string why;
    if (!Plant(ErrorsLog(), TPlanted::OtherUsersFile, kPlantedContent, why)) GTEST_SKIP() << why;
    ASSERT_EQ(chmod(ErrorsLog().c_str(), 0666), 0);
    FailALine();
    EXPECT_EQ(ReadBytes(ErrorsLog()), kPlantedContent);
    EXPECT_FALSE(FileExists(OwnErrorsLog()));
}

}  // namespace
