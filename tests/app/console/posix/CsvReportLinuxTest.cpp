// The report's file on Linux: readable by its user only whatever the umask, and a link planted at its
// name replaced rather than followed.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "app/console/CsvReport.h"
#include "tests/app/console/CsvReportTest.h"

TEST_F(CsvReportTest, TheReportIsReadableByItsUserOnlyWhateverTheUmask) {
    const std::string file = Folder / "report.csv";
    WriteBytes(file, "previous");
    // The old report is made readable by others, so a mode carried over from it would show.
    std::filesystem::permissions(file, std::filesystem::perms(0644));
    // With a zero umask the file gets exactly the mode asked for at creation, so 0600 cannot come
    // from the mask. The umask belongs to the whole process and is put back before the checks that
    // could end the test.
    const mode_t savedMask = umask(0);
    {
        TCsvReport report(file, false);
        report.AddStation(0, {"s", {Row(1, 1)}, true, true});
        EXPECT_TRUE(report.Finish());
    }
    umask(savedMask);
    EXPECT_NE(ReadFile(file).find("сохранена"), std::string::npos);
    struct stat info {};
    ASSERT_EQ(stat(file.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0600u);
}

TEST_F(CsvReportTest, ALinkPlantedAtTheReportsNameIsReplacedNotFollowed) {
    const std::string target = Folder / "target.txt";
    WriteBytes(target, "not to be touched");
    const std::string file = Folder / "report.csv";
    std::filesystem::create_symlink(target, file);
    TCsvReport report(file, false);
    report.AddStation(0, {"s", {Row(1, 1)}, true, true});
    ASSERT_TRUE(report.Finish());
    EXPECT_EQ(ReadFile(target), "not to be touched");
    // is_symlink looks at the name itself, while reading the file would follow a link.
    EXPECT_FALSE(std::filesystem::is_symlink(file));
    EXPECT_NE(ReadFile(file).find("сохранена"), std::string::npos);
}
