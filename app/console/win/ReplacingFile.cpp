#include "app/console/ReplacingFile.h"

#include <atomic>
#include <cstdio>
#include <vector>

#include "platform/files/FileSystem.h"
#include "platform/files/win/WidePath.h"
#include "platform/sysutils/Exception.h"
#include "platform/sysutils/System.h"
#include "platform/sysutils/win/UniqueHandle.h"
#include "platform/sysutils/win/WinApi.h"

namespace {

// Text gathered before a write to the disk.
constexpr std::size_t kBufferSize = 64 * 1024;
// Names tried before the folder is taken for one where no file can be made.
constexpr int kNameAttempts = 100;

// A name beside `fileName` that is this process's alone: ".report.csv.<pid>-<count>-<ticks>".
std::string TemporaryName(const std::string& fileName) {
    static std::atomic<unsigned> counter{0};
    char suffix[64];
    std::snprintf(suffix, sizeof suffix, ".%lx-%x-%lx", static_cast<unsigned long>(GetCurrentProcessId()),
                  counter++, static_cast<unsigned long>(GetTickCount()));
    return ExtractFilePath(fileName) + "." + ExtractFileName(fileName) + suffix;
}

// A security descriptor whose access list lets the user of this process alone in (and nothing
// inherited from the folder), as mode 0600 does on Linux.
class TUserOnlySecurity {
public:
    TUserOnlySecurity() {
        HANDLE token = nullptr;
        if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token)) return;
        const TUniqueHandle owned(token);
        DWORD size = 0;
        GetTokenInformation(token, TokenUser, nullptr, 0, &size);
        FUser.resize(size);
        if (size == 0 || !GetTokenInformation(token, TokenUser, FUser.data(), size, &size)) return;
        const PSID user = reinterpret_cast<TOKEN_USER*>(FUser.data())->User.Sid;
        FAcl.resize(sizeof(ACL) + sizeof(ACCESS_ALLOWED_ACE) + GetLengthSid(user));
        const auto acl = reinterpret_cast<PACL>(FAcl.data());
        FOk = InitializeAcl(acl, static_cast<DWORD>(FAcl.size()), ACL_REVISION) &&
              AddAccessAllowedAce(acl, ACL_REVISION, FILE_ALL_ACCESS, user) &&
              InitializeSecurityDescriptor(&FDescriptor, SECURITY_DESCRIPTOR_REVISION) &&
              SetSecurityDescriptorDacl(&FDescriptor, TRUE, acl, FALSE) &&
              SetSecurityDescriptorControl(&FDescriptor, SE_DACL_PROTECTED, SE_DACL_PROTECTED);
    }
    TUserOnlySecurity(const TUserOnlySecurity&) = delete;
    TUserOnlySecurity& operator=(const TUserOnlySecurity&) = delete;

    // The attributes for CreateFileW; none (the folder's inherited list) when the user's could not
    // be made.
    SECURITY_ATTRIBUTES* Attributes() {
        if (!FOk) return nullptr;
        FAttributes = {sizeof FAttributes, &FDescriptor, FALSE};
        return &FAttributes;
    }

private:
    std::vector<BYTE> FUser;
    std::vector<BYTE> FAcl;
    SECURITY_DESCRIPTOR FDescriptor{};
    SECURITY_ATTRIBUTES FAttributes{};
    bool FOk = false;
};

// Writes the whole text; the system's error code, or 0.
int WriteAll(HANDLE file, std::string_view text) {
    while (!text.empty()) {
        DWORD written = 0;
        if (!WriteFile(file, text.data(), static_cast<DWORD>(text.size()), &written, nullptr))
            return winapi::LastError();
        text.remove_prefix(written);
    }
    return 0;
}

std::string ErrorText(int code) {
    return SysErrorMessage(code) + " (ошибка " + std::to_string(code) + ")";
}

}  // namespace

struct TReplacingFile::TFile {
    TUniqueHandle Handle;
    std::string Buffer;
};

TReplacingFile::TReplacingFile(std::string fileName) : FFileName(std::move(fileName)) {
    const auto failure = [this](const std::string& why) {
        return Exception("Не удалось создать отчёт " + FFileName + ": " + why);
    };
    const DWORD existing = GetFileAttributesW(detail::WidePath(FFileName).c_str());
    if (existing != INVALID_FILE_ATTRIBUTES && (existing & FILE_ATTRIBUTE_DIRECTORY) != 0)
        throw failure("это папка");
    TUserOnlySecurity security;
    // CREATE_NEW never opens what is already there, a planted link included.
    for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
        const std::string name = TemporaryName(FFileName);
        const HANDLE file = CreateFileW(detail::WidePath(name).c_str(), GENERIC_WRITE, 0,
                                        security.Attributes(), CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file != INVALID_HANDLE_VALUE) {
            FTemporaryName = name;
            FFile.reset(new TFile{TUniqueHandle(file), {}});
            FFile->Buffer.reserve(kBufferSize);
            return;
        }
        if (winapi::GetLastError() != ERROR_FILE_EXISTS) break;
    }
    throw failure(ErrorText(winapi::LastError()));
}

TReplacingFile::~TReplacingFile() {
    Remove();
}

void TReplacingFile::Write(std::string_view text) {
    if (!FFile || FError != 0) return;
    FFile->Buffer += text;
    if (FFile->Buffer.size() < kBufferSize) return;
    if (const int error = WriteAll(FFile->Handle.Get(), FFile->Buffer)) Fail(error);
    FFile->Buffer.clear();
}

void TReplacingFile::Fail(int error) {
    if (FError == 0) FError = error != 0 ? error : ERROR_WRITE_FAULT;
}

void TReplacingFile::Replace() {
    if (!FFile) throw Exception("Отчёт " + FFileName + " уже записан");
    // What is left in the buffer goes out first, whatever its size.
    if (FError == 0)
        if (const int error = WriteAll(FFile->Handle.Get(), FFile->Buffer)) Fail(error);
    if (FError == 0 && !FlushFileBuffers(FFile->Handle.Get())) Fail(winapi::LastError());
    FFile.reset();
    // MOVEFILE_WRITE_THROUGH returns once the move is on the disk. A previous report that another
    // program holds open (a spreadsheet showing it) is not replaced: it stays as it was.
    if (FError == 0 &&
        !MoveFileExW(detail::WidePath(FTemporaryName).c_str(), detail::WidePath(FFileName).c_str(),
                     MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        Fail(winapi::LastError());
    if (FError != 0) {
        Remove();
        throw Exception("Не удалось записать отчёт " + FFileName + ": " + ErrorText(FError) +
                        "; файл отчёта не изменён");
    }
    FTemporaryName.clear();
}

void TReplacingFile::Remove() noexcept {
    FFile.reset();
    if (!FTemporaryName.empty()) DeleteFileW(detail::WidePath(FTemporaryName).c_str());
    FTemporaryName.clear();
}
