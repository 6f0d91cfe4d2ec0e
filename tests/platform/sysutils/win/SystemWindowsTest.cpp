/*
 * Checks the answers that come from Windows itself: the temporary folder, the user's security
 * identifier, the system's error texts, and the conversion between UTF-8 and UTF-16.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/sysutils/System.h"
#include "platform/sysutils/win/ProcessToken.h"
#include "platform/sysutils/win/WideText.h"
#include "platform/sysutils/win/WinApi.h"

namespace {

TEST(TempFolder, IsTheSystemsFolderEndingInABackslash) {
    const std::string folder = TempFolder();
    // Guards the index below; the shortest path that fits is a drive root such as "C:\".
    ASSERT_GE(folder.size(), 3u);
    EXPECT_EQ(folder[1], ':') << folder;
    EXPECT_EQ(folder.back(), '\\') << folder;
}

TEST(CurrentUserId, IsTheLastPartOfTheUsersSecurityIdentifier) {
    std::vector<BYTE> sid = detail::ProcessTokenSid(TokenUser);
    ASSERT_FALSE(sid.empty());
    wchar_t* text = nullptr;
    ASSERT_TRUE(ConvertSidToStringSidW(sid.data(), &text));
    const std::string written = WideToUtf8(text);
    // The system allocated this string, and it is freed once its UTF-8 copy is made.
    LocalFree(text);
    // "S-1-5-21-...-1001": the number after the last dash.
    EXPECT_EQ(std::to_string(GetCurrentUserId()), written.substr(written.rfind('-') + 1)) << written;
}

TEST(SysErrorMessage, IsTheSystemsOwnText) {
    // Not our fallback: the system knows these codes, in whatever language it speaks.
    for (int code : {ERROR_FILE_NOT_FOUND, ERROR_SHARING_VIOLATION, ERROR_LOCK_VIOLATION})
        EXPECT_EQ(SysErrorMessage(code).find("Unknown system error"), std::string::npos) << code;
}

TEST(WideText, RoundTripsEveryPlaneAndReplacesBrokenInput) {
    // Holds characters of one, two, three and four UTF-8 bytes.
    const std::string text = "Журнал ё € 漢 😀";
    EXPECT_EQ(WideToUtf8(Utf8ToWide(text)), text);
    EXPECT_EQ(Utf8ToWide("😀").size(), 2u);  // a surrogate pair
    // 0xD0 opens a two-byte character whose second byte is absent, so one replacement character
    // stands in for it.
    EXPECT_EQ(Utf8ToWide("a\xD0"), L"a\uFFFD");
    // Half a surrogate pair has no UTF-8 form.
    EXPECT_EQ(WideToUtf8(std::wstring(1, wchar_t(0xD800))), "\uFFFD");
}

}  // namespace
