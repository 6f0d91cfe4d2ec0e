// Whether a file may be used as the user's own on Windows: its owner and its access list.

#include <gtest/gtest.h>

#include <string>

#include "platform/files/FilePrivacy.h"
#include "platform/files/FileStream.h"
#include "platform/files/win/WidePath.h"
#include "platform/sysutils/win/WinApi.h"
#include "tests/platform/files/TempFolder.h"
#include "tests/support/system/FileBytes.h"
#include "tests/support/system/win/FileRights.h"

namespace {

// One right granted to Everyone on a fresh file, and the verdict it must lead to. The name becomes
// the suffix of the test's name, so it may hold only letters, digits and underscores and must be
// unique.
struct TRightsCase {
    const char* name;
    DWORD everyoneRights;
    TFilePrivacy expected;
};

// GoogleTest finds this operator by the argument's type and prints the name in its messages
// instead of the raw bytes of the struct.
std::ostream& operator<<(std::ostream& out, const TRightsCase& c) {
    return out << c.name;
}

// Reading alone leaves a file private; one right to change it is enough to expose it. WRITE_DAC
// counts because its holder can grant himself the others.
const TRightsCase kRightsCases[] = {
    {"EveryoneMayRead", FILE_GENERIC_READ, TFilePrivacy::Private},
    {"EveryoneMayWrite", FILE_GENERIC_WRITE, TFilePrivacy::Exposed},
    {"EveryoneMayAppend", FILE_APPEND_DATA, TFilePrivacy::Exposed},
    {"EveryoneMayChangeTheAccessList", WRITE_DAC, TFilePrivacy::Exposed},
    {"EveryoneMayDoAll", GENERIC_ALL, TFilePrivacy::Exposed},
};

class FilePrivacyRightsTest : public testing::TestWithParam<TRightsCase> {};

TEST_P(FilePrivacyRightsTest, OnlyAFileNobodyElseMayChangeIsPrivate) {
    ScratchFolder folder;
    const std::string name = folder / "errors.log";
    WriteBytes(name, "x");
    if (!GrantFileRights(name, WinWorldSid, GetParam().everyoneRights))
        GTEST_SKIP() << "the system did not keep the entry (Wine keeps only what Unix modes can say)";
    EXPECT_EQ(FilePrivacy(name), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Rights, FilePrivacyRightsTest, testing::ValuesIn(kRightsCases),
                         [](const testing::TestParamInfo<TRightsCase>& info) { return info.param.name; });

TEST(FilePrivacyWindows, AFileWithoutAccessListIsEverybodys) {
    ScratchFolder folder;
    const std::string name = folder / "errors.log";
    WriteBytes(name, "x");
    // In Windows a null access list lets everyone do everything, while an empty one lets nobody
    // in.
    ASSERT_TRUE(RemoveAccessList(name));
    EXPECT_EQ(FilePrivacy(name), TFilePrivacy::Exposed);
}

TEST(FilePrivacyWindows, ALinkIsNeverTheUsersOwn) {
    ScratchFolder folder;
    const std::string target = folder / "own.log";
    const std::string name = folder / "errors.log";
    WriteBytes(target, "x");
    // Making links needs a privilege that ordinary accounts often lack, so a refusal skips the
    // test instead of failing it.
    if (!CreateSymbolicLinkW(detail::WidePath(name).c_str(), detail::WidePath(target).c_str(), 0))
        GTEST_SKIP() << "this account may not make symbolic links (error " << winapi::LastError() << ")";
    // GetFileAttributesW describes the link itself, not its target, so the reparse bit shows
    // whether there is a link to test.
    const DWORD attributes = GetFileAttributesW(detail::WidePath(name).c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_REPARSE_POINT) == 0)
        GTEST_SKIP() << "the system does not show the link as one (Wine's points nowhere it can follow)";
    // The target has to be private first: the link's verdict then comes from its being a link, not
    // from the rights of what it points to.
    EXPECT_EQ(FilePrivacy(target), TFilePrivacy::Private);
    EXPECT_EQ(FilePrivacy(name), TFilePrivacy::Exposed);
}

TEST(ClaimPrivateFileWindows, TakesEveryRightOfOthersAwayAndKeepsTheFile) {
    ScratchFolder folder;
    const std::string name = folder / "errors.log";
    if (!SystemKeepsAccessLists(folder / "probe.log"))
        GTEST_SKIP()
            << "the system does not keep access lists as given (Wine keeps only what Unix modes can say)";
    WriteBytes(name, "kept\r\n");
    ASSERT_TRUE(GrantFileRights(name, WinWorldSid, FILE_GENERIC_READ | FILE_GENERIC_WRITE));
    // Without this check the Private verdict at the end could be the state the file began in.
    ASSERT_EQ(FilePrivacy(name), TFilePrivacy::Exposed);
    {
        // Shared with a writer that has it open, as the errors writer's file may be.
        TFileStream other(name, fmOpenReadWrite | fmShareDenyNone);
        // Windows checks an open against the sharing of the handles already there and the other
        // way round, so both streams must deny nothing.
        TFileStream file(name, fmOpenReadWrite | fmShareDenyNone);
        EXPECT_TRUE(ClaimPrivateFile(file));
        const std::string line = "more\r\n";
        file.AppendBuffer(line.data(), static_cast<int64_t>(line.size()), 0);
    }
    EXPECT_EQ(FilePrivacy(name), TFilePrivacy::Private);
    EXPECT_FALSE(OthersHaveFileRights(name));
    // The old text comes first and the new line follows, so the claim neither emptied the file nor
    // put another in its place.
    EXPECT_EQ(ReadBytes(name), "kept\r\nmore\r\n");
}

}  // namespace
