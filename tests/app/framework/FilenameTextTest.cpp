/*
 * Checks the conversion between the text of a file name box and a file name, in both directions.
 * Text naming an existing file is taken whole; other text is split like a command line and its
 * first word is used, which is why a chosen name with a blank gets quotes.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "app/framework/FilenameText.h"

TEST(FileNameFromBoxText, TakesTheFirstCommandLineWordOfANameThatDoesNotExist) {
    const struct {
        const char* text;
        const char* fileName;
    } cases[] = {
        {"C:\\TULVO\\DataBase\\TULVOBASE.GDB", "C:\\TULVO\\DataBase\\TULVOBASE.GDB"},
        {"\"/no such/base.fdb\"", "/no such/base.fdb"},
        {"  \"/no such/base.fdb\" extra", "/no such/base.fdb"},
        {"/no such/base.fdb", "/no"},
        {"/data/a\"b c\"d.fdb tail", "/data/ab cd.fdb"},
        {"", ""},
    };
    // Quotes may open in the middle of a word and are dropped: a"b c"d.fdb becomes ab cd.fdb, and
    // the blank inside them does not end the word.
    for (const auto& c : cases) EXPECT_EQ(FileNameFromBoxText(c.text), c.fileName) << c.text;
}

TEST(FileNameFromBoxText, TakesTheTextUnchangedWhenTheFileExists) {
    const auto folder = std::filesystem::temp_directory_path() / "raruduz name with blanks";
    std::filesystem::create_directories(folder);
    const auto file = folder / "base one.fdb";
    std::ofstream(file) << "x";
    EXPECT_EQ(FileNameFromBoxText(file.string()), file.string());
    // A folder of that name is not a file: the text is split.
    EXPECT_EQ(FileNameFromBoxText(folder.string()), folder.string().substr(0, folder.string().find(' ')));
    std::filesystem::remove_all(folder);
}

TEST(BoxTextForChosenFile, QuotesANameWithABlank) {
    EXPECT_EQ(BoxTextForChosenFile("/data/base.fdb"), "/data/base.fdb");
    EXPECT_EQ(BoxTextForChosenFile("/my data/base.fdb"), "\"/my data/base.fdb\"");
    // This file does not exist, so the name has to survive the splitting and not the shortcut for
    // existing files.
    EXPECT_EQ(FileNameFromBoxText(BoxTextForChosenFile("/my data/gone.fdb")), "/my data/gone.fdb");
}
