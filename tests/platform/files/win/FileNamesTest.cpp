/*
 * Checks how names are split, joined and made full on Windows, then takes Cyrillic names through
 * the calls that touch the disk. The splitting functions accept both slashes and return the path
 * as it was written, while ExpandFileName turns "/" into a backslash. The last test creates,
 * finds, renames and deletes one file, each step relying on the one before.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "platform/files/FileStream.h"
#include "platform/files/FileSystem.h"
#include "platform/sysutils/System.h"
#include "tests/platform/files/TempFolder.h"
#include "tests/support/system/FileBytes.h"

// Windows names: "\" and "/" end folders, a drive's ":" ends its part, and a server's share starts
// with "\\".

namespace {

TEST(FileNames, PartsOfANameUseTheBackslashTheSlashAndTheDrive) {
    // "C:RaruduzUZ.log" names a file in the current folder of drive C, so its path is just "C:"
    // and no separator is added.
    const std::pair<const char*, const char*> paths[] = {
        {"C:\\Program Files\\Repair\\RaruduzUZ.log", "C:\\Program Files\\Repair\\"},
        {"C:/Program Files/Repair/RaruduzUZ.log", "C:/Program Files/Repair/"},
        {"\\\\server\\share\\logs\\RaruduzUZ.log", "\\\\server\\share\\logs\\"},
        {"C:RaruduzUZ.log", "C:"},
        {"RaruduzUZ.log", ""},
    };
    for (const auto& [name, path] : paths) {
        EXPECT_EQ(ExtractFilePath(name), path) << name;
        EXPECT_EQ(ExtractFileName(name), "RaruduzUZ.log") << name;
    }
    EXPECT_EQ(ExtractFileExt("C:\\my.prog\\log"), "");
    EXPECT_EQ(ExtractFileExt("D:\\prog\\RaruduzUZ.log007"), ".log007");
    EXPECT_EQ(ChangeFileExt("C:\\opt\\a.log", ".txt"), "C:\\opt\\a.txt");
    EXPECT_EQ(IncludeTrailingPathDelimiter("C:\\opt"), "C:\\opt\\");
    // A closing "/" already counts as a delimiter, so nothing is added and it is not rewritten.
    EXPECT_EQ(IncludeTrailingPathDelimiter("C:\\opt/"), "C:\\opt/");
    EXPECT_EQ(IncludeTrailingPathDelimiter("C:"), "C:\\");
    EXPECT_EQ(PathDelim, '\\');
}

TEST(FileNames, ExpandMakesNamesFullAndResolvesDots) {
    // A share's two leading backslashes have to survive while the dots behind them are resolved:
    // "logs" goes, the server and share stay.
    const std::pair<const char*, const char*> cases[] = {
        {"C:\\opt\\.\\prog\\..\\log\\a.log", "C:\\opt\\log\\a.log"},
        {"C:/opt/prog/a.log", "C:\\opt\\prog\\a.log"},
        {"C:\\opt\\prog\\", "C:\\opt\\prog\\"},
        {"\\\\server\\share\\logs\\..\\a.log", "\\\\server\\share\\a.log"},
    };
    for (const auto& [name, expanded] : cases) EXPECT_EQ(ExpandFileName(name), expanded) << name;
    // The current folder is not known in advance, so it is taken from the expansion of "." and
    // used to build the expected name.
    const std::string here = ExpandFileName(".");
    EXPECT_EQ(ExpandFileName("a.log"), IncludeTrailingPathDelimiter(here) + "a.log");
}

TEST(FileNames, CyrillicAndLongNamesReachTheSystem) {
    ScratchFolder folder;
    // Longer than the classic limit of 260 characters, Cyrillic on the way.
    std::string name = folder.Path();
    // Each turn adds one folder level and creates it at once, so the parent exists when the next
    // level is made.
    while (name.size() < 300) {
        name += "папка\\";
        // The test's own helper needs the prefix that the file layer adds by itself.
        ASSERT_TRUE(MakeFolder("\\\\?\\" + name)) << name;
    }
    name += "Журнал.log";
    // The temporary stream closes with this statement, so the file is no longer held when it is
    // renamed and deleted.
    TFileStream(name, fmCreate).WriteBuffer("x", 1);
    EXPECT_TRUE(FileExists(name));
    // The mask carries the whole path, but the result is the bare file name.
    EXPECT_EQ(FindFiles(ExtractFilePath(name) + "*.log"), std::vector<std::string>{"Журнал.log"});
    EXPECT_TRUE(RenameFile(name, name + "000"));
    EXPECT_TRUE(DeleteFile(name + "000"));
}

}  // namespace
