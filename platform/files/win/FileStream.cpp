#include "platform/files/FileStream.h"

#include <algorithm>
#include <string>

#include "platform/files/FileSystem.h"
#include "platform/files/win/WidePath.h"
#include "platform/sysutils/SystemError.h"
#include "platform/sysutils/win/WinApi.h"

namespace {

constexpr uint16_t kAccessMask = 0x0003;
constexpr uint16_t kShareMask = 0x00F0;
// The most that one ReadFile or WriteFile call moves.
constexpr int64_t kMostPerCall = 1 << 30;

HANDLE SystemHandle(const TFileHandle& file) {
    return reinterpret_cast<HANDLE>(file.Get());
}

DWORD Access(uint16_t mode) {
    if ((mode & fmCreate) == fmCreate) return GENERIC_READ | GENERIC_WRITE;
    switch (mode & kAccessMask) {
        case fmOpenWrite:
            return GENERIC_WRITE;
        case fmOpenReadWrite:
            return GENERIC_READ | GENERIC_WRITE;
        default:
            return GENERIC_READ;
    }
}

// The system's share mode for ours; fmShareCompat and fmShareExclusive share nothing.
DWORD ShareMode(uint16_t mode) {
    switch (mode & kShareMask) {
        case fmShareDenyWrite:
            return FILE_SHARE_READ;
        case fmShareDenyRead:
            return FILE_SHARE_WRITE;
        case fmShareDenyNone:
            return FILE_SHARE_READ | FILE_SHARE_WRITE;
        default:
            return 0;
    }
}

DWORD Disposition(uint16_t mode) {
    if ((mode & fmCreate) != fmCreate) return OPEN_EXISTING;
    // CREATE_ALWAYS empties an existing file only once the open has succeeded, that is never while
    // another stream holds it against us.
    return (mode & fmExclusive) != 0 ? CREATE_NEW : CREATE_ALWAYS;
}

bool IsLink(DWORD attributes) {
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
}

// Whether the open file is a link itself (opened as such with FILE_FLAG_OPEN_REPARSE_POINT).
bool OpenedALink(HANDLE file) {
    BY_HANDLE_FILE_INFORMATION info{};
    return GetFileInformationByHandle(file, &info) != 0 && IsLink(info.dwFileAttributes);
}

}  // namespace

TFileStream::TFileStream(const std::string& fileName, uint16_t mode) : fileName_(ExpandFileName(fileName)) {
    const bool create = (mode & fmCreate) == fmCreate;
    const auto fail = [&](int code) {
        const std::string text = "\"" + fileName_ + "\". " + SysErrorMessage(code);
        if (create) throw EFCreateError("Cannot create file " + text, code);
        throw EFOpenError("Cannot open file " + text, code);
    };
    const std::wstring name = detail::WidePath(fileName_);
    const bool noFollow = (mode & fmNoFollow) != 0;
    // A link is refused before it is opened, so that a create never empties what it leads to.
    if (noFollow && IsLink(GetFileAttributesW(name.c_str()))) fail(ERROR_CANT_RESOLVE_FILENAME);
    const DWORD flags = FILE_ATTRIBUTE_NORMAL | (noFollow ? FILE_FLAG_OPEN_REPARSE_POINT : 0);
    TFileHandle file(reinterpret_cast<TFileHandle::TValue>(CreateFileW(
        name.c_str(), Access(mode), ShareMode(mode), nullptr, Disposition(mode), flags, nullptr)));
    if (!file.Valid()) fail(winapi::LastError());
    // A link made between the test and the open.
    if (noFollow && OpenedALink(SystemHandle(file))) fail(ERROR_CANT_RESOLVE_FILENAME);
    file_ = std::move(file);
}

int64_t TFileStream::Read(void* buffer, int64_t count) {
    int64_t done = 0;
    while (done < count) {
        DWORD got = 0;
        const DWORD asked = static_cast<DWORD>(std::min(count - done, kMostPerCall));
        if (!ReadFile(SystemHandle(file_), static_cast<char*>(buffer) + done, asked, &got, nullptr)) {
            lastError_ = winapi::LastError();
            break;
        }
        if (got == 0) break;
        done += got;
    }
    return done;
}

int64_t TFileStream::Write(const void* buffer, int64_t count) {
    int64_t done = 0;
    while (done < count) {
        DWORD put = 0;
        const DWORD asked = static_cast<DWORD>(std::min(count - done, kMostPerCall));
        if (!WriteFile(SystemHandle(file_), static_cast<const char*>(buffer) + done, asked, &put, nullptr)) {
            lastError_ = winapi::LastError();
            break;
        }
        if (put == 0) break;
        done += put;
    }
    return done;
}

int64_t TFileStream::Seek(int64_t offset, TSeekOrigin origin) {
    const DWORD method = origin == TSeekOrigin::soBeginning ? FILE_BEGIN
                         : origin == TSeekOrigin::soCurrent ? FILE_CURRENT
                                                            : FILE_END;
    LARGE_INTEGER distance{};
    distance.QuadPart = offset;
    LARGE_INTEGER position{};
    if (!SetFilePointerEx(SystemHandle(file_), distance, &position, method)) {
        const int code = winapi::LastError();
        throw EStreamError("Cannot move in file \"" + fileName_ + "\". " + SysErrorMessage(code), code);
    }
    return position.QuadPart;
}

int64_t TFileStream::Position() const {
    LARGE_INTEGER position{};
    if (!SetFilePointerEx(SystemHandle(file_), LARGE_INTEGER{}, &position, FILE_CURRENT)) return -1;
    return position.QuadPart;
}

int64_t TFileStream::Size() const {
    LARGE_INTEGER size{};
    if (!GetFileSizeEx(SystemHandle(file_), &size)) {
        const int code = winapi::LastError();
        throw EStreamError("Cannot read the size of file \"" + fileName_ + "\". " + SysErrorMessage(code),
                           code);
    }
    return size.QuadPart;
}

void TFileStream::SetSize(int64_t newSize) {
    LARGE_INTEGER end{};
    end.QuadPart = newSize;
    if (newSize < 0 || !SetFilePointerEx(SystemHandle(file_), end, nullptr, FILE_BEGIN) ||
        !SetEndOfFile(SystemHandle(file_))) {
        const int code = newSize < 0 ? ERROR_INVALID_PARAMETER : winapi::LastError();
        throw EStreamError("Cannot set the size of file \"" + fileName_ + "\". " + SysErrorMessage(code),
                           code);
    }
    Seek(newSize, TSeekOrigin::soBeginning);
}
