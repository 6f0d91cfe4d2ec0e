/*
 * Checks the calls on names in a folder: existence, renaming, deleting, and listing by mask. Each
 * test on the disk works in its own ScratchFolder, filled by Touch, so counts and lists hold just
 * what the test made. FindFiles returns bare names without the folder, and MatchesMask is also
 * tested alone on plain strings.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/files/FileSystem.h"
#include "platform/sysutils/SystemError.h"
#include "tests/platform/files/TempFolder.h"
#include "tests/support/system/FileBytes.h"

namespace {

using Names = std::vector<std::string>;

// Each file contains its own full name, so files made here differ in content.
void Touch(const std::string& fileName) {
    WriteBytes(fileName, fileName);
}

TEST(FileSystem, ExistenceTellsFilesFromFolders) {
    ScratchFolder folder;
    Touch(folder / "a.log");
    EXPECT_TRUE(FileExists(folder / "a.log"));
    EXPECT_FALSE(FileExists(folder / "b.log"));
    EXPECT_FALSE(FileExists(folder.Path()));
    EXPECT_TRUE(DirectoryExists(folder.Path()));
    EXPECT_FALSE(FileExists(""));
}

TEST(FileSystem, RenameNeverReplacesAnExistingFile) {
    ScratchFolder folder;
    Touch(folder / "a.log");
    Touch(folder / "a.log000");
    // A refused rename has to leave the source in place, which the next line checks.
    EXPECT_FALSE(RenameFile(folder / "a.log", folder / "a.log000"));
    EXPECT_TRUE(FileExists(folder / "a.log"));
    EXPECT_TRUE(RenameFile(folder / "a.log", folder / "a.log001"));
    EXPECT_FALSE(FileExists(folder / "a.log"));
    EXPECT_TRUE(FileExists(folder / "a.log001"));
    EXPECT_FALSE(RenameFile(folder / "missing", folder / "other"));
}

TEST(FileSystem, DeleteRemovesFilesOnly) {
    ScratchFolder folder;
    Touch(folder / "a.log");
    EXPECT_TRUE(DeleteFile(folder / "a.log"));
    EXPECT_FALSE(FileExists(folder / "a.log"));
    // The second delete fails because the file is gone. GetLastError must be read straight after
    // it, before another system call can replace the code.
    EXPECT_FALSE(DeleteFile(folder / "a.log"));
    EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
    EXPECT_FALSE(DeleteFile(folder.Path()));
}

TEST(FindFiles, ListsMatchingNamesOnly) {
    ScratchFolder folder;
    for (const char* name : {"RaruduzUZ.log", "RaruduzUZ.log000", "RaruduzUZ.log7", "RaruduzUZ.log_512_740",
                             "raruduzuz.LOG001", "other.txt", "Журнал.log"})
        Touch(folder / name);
    ASSERT_TRUE(MakeFolder(folder / "RaruduzUZ.logdir"));
    // Letter case counts, so "raruduzuz.LOG001" is left out, and so is the folder
    // "RaruduzUZ.logdir". The vectors are compared in order: '0' sorts before '7', and '7' before
    // '_'.
    EXPECT_EQ(FindFiles(folder / "RaruduzUZ.log*"),
              (Names{"RaruduzUZ.log", "RaruduzUZ.log000", "RaruduzUZ.log7", "RaruduzUZ.log_512_740"}));
    // Each question mark needs exactly one character: "log7" has too few and "log_512_740" too
    // many.
    EXPECT_EQ(FindFiles(folder / "RaruduzUZ.log???"), (Names{"RaruduzUZ.log000"}));
    // Six question marks match the six Cyrillic letters, so characters are counted and not their
    // twelve UTF-8 bytes.
    EXPECT_EQ(FindFiles(folder / "??????.log"), (Names{"Журнал.log"}));
    // Seven files were made; the folder is not counted.
    EXPECT_EQ(FindFiles(folder / "*.*").size(), 7u);
    EXPECT_EQ(FindFiles(folder / "*dir", true), (Names{"RaruduzUZ.logdir"}));
    EXPECT_TRUE(FindFiles(folder / "*dir").empty());
    EXPECT_TRUE(FindFiles(folder / "missing" + PathDelim + "*").empty());
}

struct MaskCase {
    const char* name;
    const char* mask;
    bool matches;
};

TEST(MatchesMask, StarsAndQuestionMarks) {
    // In "abcbcd" against "*b?d" the first "b" leads to a dead end, since "bcb" does not fit
    // "b?d". The star has to stretch to "abc" so that "bcd" can match.
    const MaskCase cases[] = {{"abc", "abc", true},     {"abc", "a*", true},    {"abc", "*c", true},
                              {"abc", "a?c", true},     {"ac", "a?c", false},   {"abc", "*b*", true},
                              {"abcbcd", "*b?d", true}, {"abc", "ABC", false},  {"abc", "", false},
                              {"", "*", true},          {"a.b.c", "*.c", true}, {"abc", "a*b*c*d", false}};
    for (const auto& c : cases)
        EXPECT_EQ(MatchesMask(c.name, c.mask), c.matches) << c.name << " ~ " << c.mask;
}

}  // namespace
