// Whether a file in a folder that others share may be used as the user's own: what both systems
// judge alike. The rights that differ per system are in posix/ and win/.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/files/FilePrivacy.h"
#include "platform/files/FileStream.h"
#include "platform/files/FileSystem.h"
#include "tests/platform/files/TempFolder.h"
#include "tests/support/system/FileBytes.h"

namespace {

enum class TEntry { None, File, Folder, HardLinked };

struct TPrivacyCase {
    const char* name;
    TEntry entry;
    TFilePrivacy expected;
};

// GoogleTest picks this operator up to print the parameter, so a failing case shows its name
// instead of the raw bytes of the struct.
std::ostream& operator<<(std::ostream& out, const TPrivacyCase& c) {
    return out << c.name;
}

const TPrivacyCase kCases[] = {
    {"Missing", TEntry::None, TFilePrivacy::Missing},
    {"OwnNewFile", TEntry::File, TFilePrivacy::Private},
    {"Folder", TEntry::Folder, TFilePrivacy::Exposed},
    {"OwnFileWithASecondName", TEntry::HardLinked, TFilePrivacy::Exposed},
};

class FilePrivacyTest : public testing::TestWithParam<TPrivacyCase> {};

TEST_P(FilePrivacyTest, OnlyAFileOfTheUserAloneIsPrivate) {
    const TPrivacyCase& c = GetParam();
    ScratchFolder folder;
    const std::string name = folder / "errors.log";
    switch (c.entry) {
        case TEntry::None:
            break;
        case TEntry::File:
            WriteBytes(name, "x");
            break;
        case TEntry::Folder:
            ASSERT_TRUE(MakeFolder(name));
            break;
        case TEntry::HardLinked:
            // The data is written under other.log first and errors.log is then added as a second
            // name for it. Whoever holds the other name can change the same data, hence the case
            // expects Exposed.
            WriteBytes(folder / "other.log", "x");
            std::filesystem::create_hard_link(folder / "other.log", name);
            break;
    }
    EXPECT_EQ(FilePrivacy(name), c.expected);
    // A missing folder on the way is a missing entry too.
    if (c.entry == TEntry::None) {
        // The separator is put in by hand because operator/ is given the whole rest of the path as
        // one string.
        EXPECT_EQ(FilePrivacy(folder / ("missing" + std::string(1, PathDelim) + "errors.log")),
                  TFilePrivacy::Missing);
    }
}

// The case name becomes part of the test's name, so it has to be unique and made of letters and
// digits.
INSTANTIATE_TEST_SUITE_P(Entries, FilePrivacyTest, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<TPrivacyCase>& info) { return info.param.name; });

TEST(ClaimPrivateFile, AnOwnFileStaysTheUsersAlone) {
    ScratchFolder folder;
    const std::string name = folder / "errors.log";
    // fmExclusive makes sure the file is a new one, and the stream is still open when FilePrivacy
    // looks at the name below.
    TFileStream file(name, fmCreate | fmExclusive | fmShareDenyNone);
    EXPECT_TRUE(ClaimPrivateFile(file));
    // Claiming has to be repeatable: a file that is already private is accepted again, not
    // refused.
    EXPECT_TRUE(ClaimPrivateFile(file)) << "claimed again";
    EXPECT_EQ(FilePrivacy(name), TFilePrivacy::Private);
}

TEST(ClaimPrivateFile, AFileWithASecondNameIsRefused) {
    ScratchFolder folder;
    const std::string name = folder / "errors.log";
    WriteBytes(name, "x");
    // The stream opens the first name and the link adds another, so the refusal cannot depend on
    // which of the two names was opened. Ownership is not the reason here, since the test made
    // both.
    std::filesystem::create_hard_link(name, folder / "second.log");
    TFileStream file(name, fmOpenReadWrite | fmShareDenyNone);
    EXPECT_FALSE(ClaimPrivateFile(file));
}

}  // namespace
