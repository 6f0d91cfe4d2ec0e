#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "app/settings/InstallSettings.h"

namespace {

class InstallSettingsTest : public testing::Test {
protected:
    void SetUp() override {
        Folder = std::filesystem::temp_directory_path() / ("raruduz-settings-" + std::to_string(getpid()));
        std::filesystem::create_directories(Folder);
    }
    void TearDown() override { std::filesystem::remove_all(Folder); }

    void WriteSettings(const std::string& text) {
        std::ofstream(Folder / kInstallSettingsFileName, std::ios::binary) << text;
    }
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
    for (const auto& c : cases) {
        WriteSettings(c.text);
        EXPECT_EQ(Password(), c.password) << c.text;
    }
}
