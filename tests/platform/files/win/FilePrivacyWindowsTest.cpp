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

struct TRightsCase {
    const char* name;
    DWORD everyoneRights;
    TFilePrivacy expected;
};

std::ostream& operator<<(std::ostream& out, const TRightsCase& c) {
    return out << c.name;
}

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
    ASSERT_TRUE(GrantFileRights(name, WinWorldSid, GetParam().everyoneRights));
    EXPECT_EQ(FilePrivacy(name), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Rights, FilePrivacyRightsTest, testing::ValuesIn(kRightsCases),
                         [](const testing::TestParamInfo<TRightsCase>& info) { return info.param.name; });

TEST(FilePrivacyWindows, AFileWithoutAccessListIsEverybodys) {
    ScratchFolder folder;
    const std::string name = folder / "errors.log";
    WriteBytes(name, "x");
    ASSERT_TRUE(RemoveAccessList(name));
    EXPECT_EQ(FilePrivacy(name), TFilePrivacy::Exposed);
}

TEST(FilePrivacyWindows, ALinkIsNeverTheUsersOwn) {
    ScratchFolder folder;
    const std::string target = folder / "own.log";
    const std::string name = folder / "errors.log";
    WriteBytes(target, "x");
    if (!CreateSymbolicLinkW(detail::WidePath(name).c_str(), detail::WidePath(target).c_str(), 0))
        GTEST_SKIP() << "this account may not make symbolic links (error " << winapi::LastError() << ")";
    EXPECT_EQ(FilePrivacy(target), TFilePrivacy::Private);
    EXPECT_EQ(FilePrivacy(name), TFilePrivacy::Exposed);
}

TEST(ClaimPrivateFileWindows, TakesEveryRightOfOthersAwayAndKeepsTheFile) {
    ScratchFolder folder;
    const std::string name = folder / "errors.log";
    WriteBytes(name, "kept\r\n");
    ASSERT_TRUE(GrantFileRights(name, WinWorldSid, FILE_GENERIC_READ | FILE_GENERIC_WRITE));
    ASSERT_EQ(FilePrivacy(name), TFilePrivacy::Exposed);
    {
        // Shared with a writer that has it open, as the errors writer's file may be.
        TFileStream other(name, fmOpenReadWrite | fmShareDenyNone);
        TFileStream file(name, fmOpenReadWrite | fmShareDenyNone);
        EXPECT_TRUE(ClaimPrivateFile(file));
        const std::string line = "more\r\n";
        file.AppendBuffer(line.data(), static_cast<int64_t>(line.size()), 0);
    }
    EXPECT_EQ(FilePrivacy(name), TFilePrivacy::Private);
    EXPECT_FALSE(OthersHaveFileRights(name));
    EXPECT_EQ(ReadBytes(name), "kept\r\nmore\r\n");
}

}  // namespace
