// Whether a file in a folder that others share may be used as the user's own: Linux's modes, symbolic
// links and owners.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <string>

#include "platform/files/FilePrivacy.h"
#include "platform/files/FileStream.h"
#include "tests/platform/files/TempFolder.h"

namespace {

// A user other than the one running the tests when that is root.
constexpr uid_t kOtherUser = 65534;

// DanglingLink points to a name that does not exist, while the link itself does.
enum class TEntry { File, Link, DanglingLink };

// The mode is applied to File entries only; for the two kinds of link it has no effect.
struct TPrivacyCase {
    const char* name;
    TEntry entry;
    mode_t mode;
    bool otherOwner;  // needs root
    TFilePrivacy expected;
};

std::ostream& operator<<(std::ostream& out, const TPrivacyCase& c) {
    return out << c.name;
}

// What exposes a file here is write access, not read access: 0644 lets everyone read and stays
// Private, while 0664 adds writing for the group and 0646 for everyone else.
const TPrivacyCase kCases[] = {
    {"OwnFileOthersMayRead", TEntry::File, 0644, false, TFilePrivacy::Private},
    {"OwnFileForTheOwnerAlone", TEntry::File, 0600, false, TFilePrivacy::Private},
    {"OwnFileTheGroupMayWrite", TEntry::File, 0664, false, TFilePrivacy::Exposed},
    {"OwnFileEveryoneMayWrite", TEntry::File, 0646, false, TFilePrivacy::Exposed},
    {"LinkToAnOwnFile", TEntry::Link, 0600, false, TFilePrivacy::Exposed},
    {"DanglingLink", TEntry::DanglingLink, 0, false, TFilePrivacy::Exposed},
    {"AnotherUsersFile", TEntry::File, 0644, true, TFilePrivacy::Exposed},
};

class FilePrivacyLinuxTest : public testing::TestWithParam<TPrivacyCase> {};

TEST_P(FilePrivacyLinuxTest, OnlyAFileOfTheUserAloneIsPrivate) {
    const TPrivacyCase& c = GetParam();
    // The skip comes before anything is created. Without root, chown to another user would fail.
    if (c.otherOwner && geteuid() != 0) GTEST_SKIP() << "a file of another user can only be made as root";
    ScratchFolder folder;
    const std::string name = folder / "errors.log";
    const std::string other = folder / "other.log";
    std::ofstream(other) << "x";
    switch (c.entry) {
        case TEntry::File:
            std::ofstream(name) << "x";
            break;
        case TEntry::Link:
            ASSERT_EQ(symlink(other.c_str(), name.c_str()), 0);
            break;
        case TEntry::DanglingLink:
            // The target is never made. The expected result is still Exposed and not Missing, so
            // the entry is judged as a link and not by what it leads to.
            ASSERT_EQ(symlink((folder / "nowhere").c_str(), name.c_str()), 0);
            break;
    }
    // A new file's mode depends on the umask, so it is set outright. Links are left out because
    // chmod follows them: it would change other.log, or fail on the dangling one.
    if (c.entry == TEntry::File) {
        ASSERT_EQ(chmod(name.c_str(), c.mode), 0);
    }
    if (c.otherOwner) {
        ASSERT_EQ(chown(name.c_str(), kOtherUser, kOtherUser), 0);
    }
    EXPECT_EQ(FilePrivacy(name), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Entries, FilePrivacyLinuxTest, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<TPrivacyCase>& info) { return info.param.name; });

mode_t ModeOf(const std::string& name) {
    // The mask drops the file type from st_mode and keeps the permission bits together with
    // setuid, setgid and sticky, so an exact comparison would notice those too.
    struct stat info {};
    EXPECT_EQ(stat(name.c_str(), &info), 0);
    return info.st_mode & 07777;
}

TEST(ClaimPrivateFile, AnOwnFileIsLeftToItsOwnerAlone) {
    ScratchFolder folder;
    const std::string name = folder / "errors.log";
    std::ofstream(name) << "x";
    // Starting from 0666 shows that the claim takes both reading and writing away from group and
    // others, down to 0600.
    ASSERT_EQ(chmod(name.c_str(), 0666), 0);
    TFileStream file(name, fmOpenReadWrite | fmShareDenyNone);
    EXPECT_TRUE(ClaimPrivateFile(file));
    EXPECT_EQ(ModeOf(name), 0600u);
    EXPECT_EQ(FilePrivacy(name), TFilePrivacy::Private);
}

TEST(ClaimPrivateFile, AFileWithASecondNameIsLeftAsItWas) {
    ScratchFolder folder;
    const std::string name = folder / "errors.log";
    std::ofstream(name) << "x";
    ASSERT_EQ(chmod(name.c_str(), 0666), 0);
    // The user owns this file, so the second name alone is the reason for the refusal.
    ASSERT_EQ(link(name.c_str(), (folder / "second.log").c_str()), 0);
    TFileStream file(name, fmOpenReadWrite | fmShareDenyNone);
    EXPECT_FALSE(ClaimPrivateFile(file));
    // An unchanged mode shows that a refused claim does not tighten the file first and look
    // afterwards.
    EXPECT_EQ(ModeOf(name), 0666u);
}

TEST(ClaimPrivateFile, AnotherUsersFileIsRefusedUnchanged) {
    if (geteuid() != 0) GTEST_SKIP() << "a file of another user can only be made as root";
    ScratchFolder folder;
    const std::string name = folder / "errors.log";
    std::ofstream(name) << "x";
    ASSERT_EQ(chmod(name.c_str(), 0666), 0);
    // Root could open this file and change its mode regardless, so the refusal has to come from
    // comparing owners, not from a system call that fails.
    ASSERT_EQ(chown(name.c_str(), kOtherUser, kOtherUser), 0);
    TFileStream file(name, fmOpenReadWrite | fmShareDenyNone);
    EXPECT_FALSE(ClaimPrivateFile(file));
    EXPECT_EQ(ModeOf(name), 0666u);
}

}  // namespace
