// The report's file on Windows: a Cyrillic name, an access list that lets its user alone in (Wine keeps
// it as the file's Unix mode, and shows the system's own account beside the user), and a
// previous report that a spreadsheet holds open, which stays as it was when it cannot be replaced.

#include <gtest/gtest.h>

#include "app/console/CsvReport.h"
#include "platform/files/FileStream.h"
#include "platform/sysutils/Exception.h"
#include "platform/sysutils/win/UniqueHandle.h"
#include "platform/sysutils/win/WideText.h"
#include "platform/sysutils/win/WinApi.h"
#include "tests/app/console/CsvReportTest.h"

namespace {

// Whom a file's access list lets in: its user, the system's own account, and anyone else.
struct TAccess {
    bool Read = false;  // the list could be read
    bool User = false;
    bool Others = false;
};

TAccess AccessOf(const std::string& fileName) {
    TAccess access;
    PACL acl = nullptr;
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    if (GetNamedSecurityInfoW(Utf8ToWide(fileName).c_str(), SE_FILE_OBJECT, DACL_SECURITY_INFORMATION,
                              nullptr, nullptr, &acl, nullptr, &descriptor) != 0)
        return access;
    HANDLE token = nullptr;
    OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token);
    const TUniqueHandle owned(token);
    std::vector<BYTE> user(256);
    DWORD size = 0;
    access.Read =
        acl && GetTokenInformation(token, TokenUser, user.data(), static_cast<DWORD>(user.size()), &size);
    for (DWORD i = 0; access.Read && i < acl->AceCount; ++i) {
        void* entry = nullptr;
        if (!GetAce(acl, i, &entry) || static_cast<ACE_HEADER*>(entry)->AceType != ACCESS_ALLOWED_ACE_TYPE)
            continue;
        const PSID sid = &static_cast<ACCESS_ALLOWED_ACE*>(entry)->SidStart;
        if (EqualSid(sid, reinterpret_cast<TOKEN_USER*>(user.data())->User.Sid))
            access.User = true;
        else if (!IsWellKnownSid(sid, WinLocalSystemSid))
            access.Others = true;
    }
    LocalFree(descriptor);
    return access;
}

}  // namespace

TEST_F(CsvReportTest, ACyrillicReportIsReadableByItsUserOnly) {
    const std::string file = Folder / "Отчёт АЗС №5.csv";
    TCsvReport report(file, false);
    report.AddStation(0, {"s", {Row(1, 1)}, true, true});
    ASSERT_TRUE(report.Finish());
    EXPECT_NE(ReadFile(file).find("сохранена"), std::string::npos);
    const TAccess access = AccessOf(file);
    ASSERT_TRUE(access.Read);
    EXPECT_TRUE(access.User);
    EXPECT_FALSE(access.Others);
    // A file made the ordinary way in the same folder is open to others: the report's list is its own.
    const std::string plain = Folder / "plain.csv";
    WriteBytes(plain, "x");
    EXPECT_TRUE(AccessOf(plain).Others);
}

TEST_F(CsvReportTest, APreviousReportHeldOpenByAnotherProgramStaysAsItWas) {
    const std::string file = Folder / "report.csv";
    WriteBytes(file, "previous");
    {
        // A spreadsheet lets others read the file it shows, not delete or rename it.
        const TFileStream held(file, fmOpenRead | fmShareDenyWrite);
        TCsvReport report(file, false);
        report.AddStation(0, {"s", {Row(1, 1)}, true, true});
        try {
            report.Finish();
            FAIL() << "a file held open was replaced";
        } catch (const Exception& e) {
            EXPECT_NE(e.Message().find("Не удалось записать отчёт " + file + ": "), std::string::npos)
                << e.Message();
            EXPECT_NE(e.Message().find("; файл отчёта не изменён"), std::string::npos) << e.Message();
        }
    }
    EXPECT_EQ(ReadFile(file), "previous");
    EXPECT_EQ(Entries(), std::vector<std::string>{"report.csv"});
}
