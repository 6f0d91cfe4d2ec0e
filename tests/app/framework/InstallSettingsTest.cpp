/*
 * Checks where the default database password comes from: the key in a settings file, or a built-in
 * value when no file is found or the file lacks the key. The first fixture gives each test a
 * temporary folder and reads one file in it. The second builds a whole installation below that
 * folder and checks which of several settings files wins. Its tests pass paths through a
 * TInstallEnvironment, so the real home and system folders play no part.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "app/settings/InstallSettings.h"

namespace {

class InstallSettingsTest : public testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes running at the same time out of each other's
        // folders, since TearDown deletes the whole tree.
        Folder = std::filesystem::temp_directory_path() / ("raruduz-settings-" + std::to_string(getpid()));
        std::filesystem::create_directories(Folder);
    }
    void TearDown() override { std::filesystem::remove_all(Folder); }

    void WriteSettings(const std::string& text) {
        // Binary mode writes the "\r\n" of the test texts as given. Opening the file also
        // truncates it, so each call replaces the previous settings.
        std::ofstream(Folder / kInstallSettingsFileName, std::ios::binary) << text;
    }
    // The folder is passed with its closing slash, the form in which the settings folders are
    // written throughout these tests.
    std::string Password() { return DefaultDatabasePassword(Folder.string() + "/"); }

    std::filesystem::path Folder;
};

}  // namespace

TEST_F(InstallSettingsTest, WithoutAFileThePasswordIsTheBuiltInOne) {
    EXPECT_EQ(Password(), "plumbfrog");
}

TEST_F(InstallSettingsTest, ReadsTheKeyAmongCommentsAndSections) {
    const struct {
        const char* text;
        const char* password;
    } cases[] = {
        {"DefaultDatabasePassword=masterkey\n", "masterkey"},
        {"# station 12\r\n[Database]\r\n  DefaultDatabasePassword = s3cr=t \r\n", "s3cr=t"},
        {"; DefaultDatabasePassword=commented\nOther=1\n", "plumbfrog"},
        {"DefaultDatabasePassword=\n", ""},
        {"DefaultDatabasePassword=first\nDefaultDatabasePassword=second\n", "second"},
    };
    // Only the first '=' separates key and value, so "s3cr=t" stays whole, and blanks and "\r"
    // around it are trimmed. An empty value counts as a password of its own and does not bring
    // back the built-in one. Of two equal keys the later wins.
    for (const auto& c : cases) {
        WriteSettings(c.text);
        EXPECT_EQ(Password(), c.password) << c.text;
    }
}

namespace {

// An installation in a temporary folder: the program's folder, a home with ~/.config, a folder
// for XDG_CONFIG_HOME and the system's settings folder, each able to hold a settings file.
class SettingsSearchTest : public InstallSettingsTest {
protected:
    void SetUp() override {
        // The base class sets and creates Folder, on which every path below is built, so it has to
        // run first. Its TearDown also removes what is added here.
        InstallSettingsTest::SetUp();
        for (const char* folder : {"program", "home/.config/raruduz", "xdg/raruduz", "etc/raruduz"}) {
            std::filesystem::create_directories(Folder / folder);
        }
        Environment.ProgramFolder = Place("program/");
        Environment.ProgramFolderWritable = true;
        Environment.Home = Place("home");
        Environment.SystemSettingsFolder = Place("etc/raruduz/");
    }

    std::string Place(const std::string& relative) const { return (Folder / relative).string(); }
    void WriteSettingsIn(const std::string& folder, const std::string& password) {
        std::ofstream(Folder / folder / kInstallSettingsFileName)
            << "DefaultDatabasePassword=" << password << "\n";
    }

    TInstallEnvironment Environment;
};

}  // namespace

TEST_F(SettingsSearchTest, TheFirstFileFoundBesideTheProgramInTheUsersThenTheSystemsFolderCounts) {
    const struct {
        std::vector<const char*> filesIn;
        bool configHomeSet;
        const char* found;  // nullptr: none
    } cases[] = {
        {{}, false, nullptr},
        {{"etc/raruduz"}, false, "etc/raruduz/"},
        {{"home/.config/raruduz", "etc/raruduz"}, false, "home/.config/raruduz/"},
        {{"program", "home/.config/raruduz", "etc/raruduz"}, false, "program/"},
        {{"program", "etc/raruduz"}, false, "program/"},
        // XDG_CONFIG_HOME replaces ~/.config.
        {{"home/.config/raruduz", "xdg/raruduz", "etc/raruduz"}, true, "xdg/raruduz/"},
        {{"home/.config/raruduz", "etc/raruduz"}, true, "etc/raruduz/"},
    };
    for (const auto& c : cases) {
        // The fixture lives through all the cases, so files left by the previous one have to go
        // first. Removing a file that is not there is no error.
        for (const char* folder : {"program", "home/.config/raruduz", "xdg/raruduz", "etc/raruduz"}) {
            std::filesystem::remove(Folder / folder / kInstallSettingsFileName);
        }
        // Each file holds its own folder's name as the password, which shows later which file was
        // read.
        for (const char* folder : c.filesIn) WriteSettingsIn(folder, folder);
        // With this set, ~/.config is not searched even when the new folder holds no file: the
        // last case skips the file in the home folder and ends at etc/raruduz.
        Environment.ConfigHome = c.configHomeSet ? Place("xdg") : "";

        const auto found = FindSettingsFolder(Environment);
        const std::string where = c.filesIn.empty() ? "none" : c.filesIn.front();
        if (!c.found) {
            // The message is evaluated only when the check fails, that is when found holds a value
            // to dereference.
            EXPECT_FALSE(found) << *found;
            EXPECT_EQ(InstalledDatabasePassword(Environment), "plumbfrog");
            continue;
        }
        // ASSERT ends the test here, because the next line dereferences found.
        ASSERT_TRUE(found) << where;
        EXPECT_EQ(*found, Place(c.found)) << where;
        // The password comes from the file found, named after its folder here.
        EXPECT_EQ(InstalledDatabasePassword(Environment) + "/", c.found) << where;
    }
}

TEST_F(SettingsSearchTest, AProgramUnderUsrTakesNoSettingsFromItsOwnFolder) {
    // ProgramFolderWritable is still true from SetUp, so it is the path alone that rules this
    // folder out.
    Environment.ProgramFolder = "/usr/bin/";
    Environment.ConfigHome = "relative/config";  // not valid: ~/.config stands
    const std::vector<std::string> expected = {Place("home/.config/raruduz/"), Place("etc/raruduz/")};
    EXPECT_EQ(SettingsFolders(Environment), expected);
    // Without a home and with a relative ConfigHome there is no user's folder to search, and the
    // entry is left out of the list.
    Environment.Home = "";
    EXPECT_EQ(SettingsFolders(Environment), std::vector<std::string>{Place("etc/raruduz/")});
}
