#include "platform/files/FileStream.h"

#include <algorithm>
#include <chrono>
#include <optional>
#include <string>
#include <thread>

#include "platform/files/FileSystem.h"
#include "platform/files/win/WidePath.h"
#include "platform/sysutils/SystemError.h"
#include "platform/sysutils/win/UniqueHandle.h"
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

// The byte whose lock (LockFileEx) stands for the right to append: an appender takes it exclusively
// for its one write, and so does HoldAgainstAppends, for longer. It lies far beyond any real content, so that
// the system's locks, which hold against reads and writes of the bytes they cover, keep nothing of the file
// itself from anybody; readers never take it.
constexpr ULONGLONG kAppendLockByte = 0x7FFFFFFFFFFFFFFEULL;

OVERLAPPED AppendLockPlace() {
    OVERLAPPED place{};
    place.Offset = static_cast<DWORD>(kAppendLockByte & 0xFFFFFFFFULL);
    place.OffsetHigh = static_cast<DWORD>(kAppendLockByte >> 32);
    return place;
}

// Takes the lock of kAppendLockByte (LOCKFILE_EXCLUSIVE_LOCK in flags, or shared), trying again
// every 2 ms for timeoutMs milliseconds while another stream's lock is in the way; true when taken.
bool TakeAppendLock(HANDLE file, DWORD flags, int32_t timeoutMs) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        OVERLAPPED place = AppendLockPlace();
        if (LockFileEx(file, flags | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &place)) return true;
        if (winapi::LastError() != ERROR_LOCK_VIOLATION || std::chrono::steady_clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

void ReleaseAppendLock(HANDLE file) {
    OVERLAPPED place = AppendLockPlace();
    UnlockFileEx(file, 0, 1, 0, &place);
}

// Holds an appender's lock of kAppendLockByte for the life of the object. Exclusive: the end of the
// file then stays where the appender finds it until its write is done, which Wine needs (it writes
// through an append-only handle at the file's position, not at its end).
class TAppendTurn {
public:
    TAppendTurn(HANDLE file, int32_t timeoutMs)
        : file_(file), taken_(TakeAppendLock(file, LOCKFILE_EXCLUSIVE_LOCK, timeoutMs)) {}
    ~TAppendTurn() {
        if (taken_) ReleaseAppendLock(file_);
    }
    TAppendTurn(const TAppendTurn&) = delete;
    TAppendTurn& operator=(const TAppendTurn&) = delete;
    bool Taken() const { return taken_; }

private:
    HANDLE file_;
    bool taken_;
};

[[noreturn]] void ThrowWriteError(int code) {
    throw EWriteError("Stream write error: " + SysErrorMessage(code), code);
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

TFileStream::~TFileStream() {
    // The system gives a closed handle's locks up too, but only "when resources allow".
    if (heldAgainstAppends_) ReleaseAppendLock(SystemHandle(file_));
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

int64_t TFileStream::AppendBuffer(const void* buffer, int64_t count, int32_t timeoutMs) {
    if (count < 0 || count > kMostPerCall) ThrowWriteError(ERROR_INVALID_PARAMETER);
    const HANDLE file = SystemHandle(file_);
    // This stream's own hold already keeps every other appender out.
    std::optional<TAppendTurn> turn;
    if (!heldAgainstAppends_) {
        turn.emplace(file, timeoutMs);
        if (!turn->Taken()) ThrowWriteError(ERROR_LOCK_VIOLATION);
    }
    // A second handle of the same open file that may only append: the system writes all that one
    // WriteFile through it hands over at the end of the file as it is then, in one step, as
    // O_APPEND does. Being the same open file, it moves this stream's position too.
    HANDLE appendOnly = nullptr;
    if (!DuplicateHandle(GetCurrentProcess(), file, GetCurrentProcess(), &appendOnly,
                         FILE_APPEND_DATA | SYNCHRONIZE, FALSE, 0))
        ThrowWriteError(winapi::LastError());
    const TUniqueHandle appender(appendOnly);
    // No other appender may move the end meanwhile: the position at the end is where Windows writes
    // anyway, and where Wine writes too.
    const LARGE_INTEGER none{};
    if (!SetFilePointerEx(file, none, nullptr, FILE_END)) ThrowWriteError(winapi::LastError());
    DWORD put = 0;
    const bool written = WriteFile(appender.Get(), buffer, static_cast<DWORD>(count), &put, nullptr) != 0;
    const int writeError = written ? 0 : winapi::LastError();
    const int64_t end = Position();
    if (put == count && end >= count) return end - count;
    if (put > 0 && end >= put) {
        // A part line must not stay for the next line to run into, unless someone appended since.
        LARGE_INTEGER size{};
        LARGE_INTEGER cut{};
        cut.QuadPart = end - put;
        if (GetFileSizeEx(file, &size) && size.QuadPart == end &&
            SetFilePointerEx(file, cut, nullptr, FILE_BEGIN))
            SetEndOfFile(file);
    }
    ThrowWriteError(writeError != 0 ? writeError : ERROR_DISK_FULL);
}

bool TFileStream::HoldAgainstAppends(int32_t timeoutMs) {
    // Locks need a handle that may read or write; only a writer holds the file so.
    if (!heldAgainstAppends_)
        heldAgainstAppends_ = TakeAppendLock(SystemHandle(file_), LOCKFILE_EXCLUSIVE_LOCK, timeoutMs);
    return heldAgainstAppends_;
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
