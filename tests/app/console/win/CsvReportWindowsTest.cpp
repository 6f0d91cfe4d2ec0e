// The report's file on Windows: a Cyrillic name, an access list that lets its user alone in, and a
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

// The one user the file's access list lets in, and whether the list is its own (not inherited).
struct TAccess {
    int Entries = -1;
    bool UserAllowed = false;
    bool Protected = false;
};

TAccess AccessOf(const std::string& fileName) {
    TAccess access;
    PACL acl = nullptr;
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    if (GetNamedSecurityInfoW(Utf8ToWide(fileName).c_str(), SE_FILE_OBJECT, DACL_SECURITY_INFORMATION,
                              nullptr, nullptr, &acl, nullptr, &descriptor) != ERROR_SUCCESS)
        return access;
    SECURITY_DESCRIPTOR_CONTROL control = 0;
    DWORD revision = 0;
    GetSecurityDescriptorControl(descriptor, &control, &revision);
    access.Protected = (control & SE_DACL_PROTECTED) != 0;
    access.Entries = acl ? static_cast<int>(acl->AceCount) : -1;
    HANDLE token = nullptr;
    OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token);
    const TUniqueHandle owned(token);
    std::vector<BYTE> user(256);
    DWORD size = 0;
    void* entry = nullptr;
    if (acl && GetTokenInformation(token, TokenUser, user.data(), static_cast<DWORD>(user.size()), &size) &&
        GetAce(acl, 0, &entry)) {
        const auto allowed = static_cast<ACCESS_ALLOWED_ACE*>(entry);
        access.UserAllowed =
            allowed->Header.AceType == ACCESS_ALLOWED_ACE_TYPE &&
            EqualSid(&allowed->SidStart, reinterpret_cast<TOKEN_USER*>(user.data())->User.Sid);
    }
    LocalFree(descriptor);
    return access;
}

}  // namespace

// ERROR_SUCCESS is ours (SystemError.h), the system's is hidden by WinApi.h: the same 0.
static_assert(ERROR_SUCCESS == 0);

TEST_F(CsvReportTest, ACyrillicReportIsReadableByItsUserOnly) {
    const std::string file = Folder / "Отчёт АЗС №5.csv";
    TCsvReport report(file, false);
    report.AddStation(0, {"s", {Row(1, 1)}, true, true});
    ASSERT_TRUE(report.Finish());
    EXPECT_NE(ReadFile(file).find("сохранена"), std::string::npos);
    const TAccess access = AccessOf(file);
    EXPECT_EQ(access.Entries, 1);
    EXPECT_TRUE(access.UserAllowed);
    EXPECT_TRUE(access.Protected);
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
