#include "platform/files/FileStream.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <optional>
#include <thread>
#include <utility>

#include "platform/files/FileSystem.h"
#include "platform/sysutils/SystemError.h"

namespace {

// The descriptor the stream owns.
int Fd(const TFileHandle& file) {
    return static_cast<int>(file.Get());
}

constexpr uint16_t kAccessMask = 0x0003;
constexpr uint16_t kShareMask = 0x00F0;

// A missing folder on the way to the file is told apart from a missing file.
int OpenErrorCode(const std::string& fileName, int errnum) {
    if (errnum == ENOENT &&
        !DirectoryExists(ExtractFilePath(fileName).empty() ? "." : ExtractFilePath(fileName)))
        return ERROR_PATH_NOT_FOUND;
    return SystemErrorFromErrno(errnum);
}

int AccessFlags(uint16_t mode) {
    switch (mode & kAccessMask) {
        case fmOpenWrite:
            return O_WRONLY;
        case fmOpenReadWrite:
            return O_RDWR;
        default:
            return O_RDONLY;
    }
}

// Takes the sharing lock of the open file without waiting; the system error code, or 0.
int LockForSharing(int fd, uint16_t mode) {
    const bool shared = (mode & kShareMask) == fmShareDenyNone;
    while (flock(fd, (shared ? LOCK_SH : LOCK_EX) | LOCK_NB) != 0) {
        if (errno == EINTR) continue;
        return errno == EWOULDBLOCK ? ERROR_SHARING_VIOLATION : SystemErrorFromErrno(errno);
    }
    return 0;
}

// The byte whose lock (open file description locks, F_OFD_SETLK) stands for the right to append:
// appenders take it shared for one write, HoldAgainstAppends takes it exclusively. It lies far
// beyond any real content, so it locks nothing of the file itself, and readers never take it.
constexpr off_t kAppendLockByte = 0x7FFFFFFFFFFFFFFE;

// Sets the lock of kAppendLockByte (F_RDLCK, F_WRLCK or F_UNLCK) without waiting: 0, EAGAIN while
// another stream's lock is in the way, or another errno value.
int SetAppendLock(int fd, short type) {
    struct flock lock {};
    lock.l_type = type;
    lock.l_whence = SEEK_SET;
    lock.l_start = kAppendLockByte;
    lock.l_len = 1;
    while (fcntl(fd, F_OFD_SETLK, &lock) != 0) {
        if (errno != EINTR) return errno == EACCES ? EAGAIN : errno;
    }
    return 0;
}

// Takes the lock of kAppendLockByte, trying again every 2 ms for timeoutMs milliseconds while another
// stream's lock is in the way; true when taken.
bool TakeAppendLock(int fd, short type, int32_t timeoutMs) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        const int rc = SetAppendLock(fd, type);
        if (rc == 0) return true;
        if (rc != EAGAIN || std::chrono::steady_clock::now() >= deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

// Holds an appender's shared lock of kAppendLockByte for the life of the object.
class TAppendTurn {
public:
    TAppendTurn(int fd, bool readable, int32_t timeoutMs)
        // A lock for reading needs a descriptor open for reading; a write-only stream takes its
        // turn exclusively, for the few microseconds of its write.
        : fd_(fd), taken_(TakeAppendLock(fd, readable ? F_RDLCK : F_WRLCK, timeoutMs)) {}
    ~TAppendTurn() {
        if (taken_) SetAppendLock(fd_, F_UNLCK);
    }
    TAppendTurn(const TAppendTurn&) = delete;
    TAppendTurn& operator=(const TAppendTurn&) = delete;
    bool Taken() const { return taken_; }

private:
    int fd_;
    bool taken_;
};

[[noreturn]] void ThrowWriteError(int code) {
    throw EWriteError("Stream write error: " + SysErrorMessage(code), code);
}

// The system error code that refuses an open file as a folder, or 0 when it is none.
int FolderRefusal(int fd) {
    struct stat info {};
    if (fstat(fd, &info) != 0) return SystemErrorFromErrno(errno);
    return S_ISDIR(info.st_mode) ? ERROR_ACCESS_DENIED : 0;
}

}  // namespace

TFileStream::TFileStream(const std::string& fileName, uint16_t mode) : fileName_(ExpandFileName(fileName)) {
    const bool create = (mode & fmCreate) == fmCreate;
    const auto fail = [&](int code) {
        const std::string text = "\"" + fileName_ + "\". " + SysErrorMessage(code);
        if (create) throw EFCreateError("Cannot create file " + text, code);
        throw EFOpenError("Cannot open file " + text, code);
    };
    // A created file is emptied only once it is held, so that a holder's content is never lost.
    // O_EXCL refuses any existing entry, a symbolic link too, wherever it points.
    const int newOnly = (mode & fmExclusive) != 0 ? O_EXCL | O_NOFOLLOW : 0;
    const int noFollow = (mode & fmNoFollow) != 0 ? O_NOFOLLOW : 0;
    const int flags = create ? O_RDWR | O_CREAT | newOnly : AccessFlags(mode);
    TFileHandle file(open(fileName_.c_str(), flags | noFollow | O_CLOEXEC, 0666));
    if (!file.Valid()) fail(OpenErrorCode(fileName_, errno));
    // Only a read can open a folder: asked for writing, the system refuses it with EISDIR already.
    if ((flags & O_ACCMODE) == O_RDONLY)
        if (const int code = FolderRefusal(Fd(file))) fail(code);
    if (const int code = LockForSharing(Fd(file), mode)) fail(code);
    // A new file is empty already; emptying it now could cut what a sharing opener has put in since.
    if (create && (mode & fmExclusive) == 0 && ftruncate(Fd(file), 0) != 0) fail(SystemErrorFromErrno(errno));
    file_ = std::move(file);
}

// Closing the descriptor gives up its locks, the one of HoldAgainstAppends among them.
TFileStream::~TFileStream() = default;

int64_t TFileStream::Read(void* buffer, int64_t count) {
    int64_t done = 0;
    while (done < count) {
        const ssize_t got =
            read(Fd(file_), static_cast<char*>(buffer) + done, static_cast<size_t>(count - done));
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) lastError_ = SystemErrorFromErrno(errno);
        if (got <= 0) break;
        done += got;
    }
    return done;
}

int64_t TFileStream::Write(const void* buffer, int64_t count) {
    int64_t done = 0;
    while (done < count) {
        const ssize_t put =
            write(Fd(file_), static_cast<const char*>(buffer) + done, static_cast<size_t>(count - done));
        if (put < 0 && errno == EINTR) continue;
        if (put < 0) lastError_ = SystemErrorFromErrno(errno);
        if (put <= 0) break;
        done += put;
    }
    return done;
}

int64_t TFileStream::AppendBuffer(const void* buffer, int64_t count, int32_t timeoutMs) {
    const int fd = Fd(file_);
    const int flags = fcntl(fd, F_GETFL);
    if (flags < 0) ThrowWriteError(SystemErrorFromErrno(errno));
    // This stream's own hold already keeps every other appender out.
    std::optional<TAppendTurn> turn;
    if (!heldAgainstAppends_) {
        turn.emplace(fd, (flags & O_ACCMODE) != O_WRONLY, timeoutMs);
        if (!turn->Taken()) ThrowWriteError(ERROR_LOCK_VIOLATION);
    }
    if (fcntl(fd, F_SETFL, flags | O_APPEND) != 0) ThrowWriteError(SystemErrorFromErrno(errno));
    // One write: a second one for a rest could land behind another writer's bytes.
    ssize_t put;
    do {
        put = write(fd, buffer, static_cast<size_t>(count));
    } while (put < 0 && errno == EINTR);
    const int writeError = put < 0 ? errno : 0;
    // Later writes of this stream (a trim that refills the file from its start) go where it is.
    fcntl(fd, F_SETFL, flags);
    const int64_t end = lseek(fd, 0, SEEK_CUR);
    if (put == count) return end - count;
    if (put > 0) {
        // A part line must not stay for the next line to run into, unless someone appended since.
        struct stat info {};
        if (fstat(fd, &info) == 0 && info.st_size == end && ftruncate(fd, end - put) == 0)
            lseek(fd, end - put, SEEK_SET);
    }
    ThrowWriteError(writeError != 0 ? SystemErrorFromErrno(writeError) : ERROR_DISK_FULL);
}

bool TFileStream::HoldAgainstAppends(int32_t timeoutMs) {
    // Needs a descriptor open for writing, as a lock for writing does.
    if (!heldAgainstAppends_) heldAgainstAppends_ = TakeAppendLock(Fd(file_), F_WRLCK, timeoutMs);
    return heldAgainstAppends_;
}

int64_t TFileStream::Seek(int64_t offset, TSeekOrigin origin) {
    const int whence = origin == TSeekOrigin::soBeginning ? SEEK_SET
                       : origin == TSeekOrigin::soCurrent ? SEEK_CUR
                                                          : SEEK_END;
    const off_t position = lseek(Fd(file_), offset, whence);
    if (position < 0) {
        const int code = SystemErrorFromErrno(errno);
        throw EStreamError("Cannot move in file \"" + fileName_ + "\". " + SysErrorMessage(code), code);
    }
    return position;
}

int64_t TFileStream::Position() const {
    return lseek(Fd(file_), 0, SEEK_CUR);
}

int64_t TFileStream::Size() const {
    struct stat info {};
    if (fstat(Fd(file_), &info) != 0) {
        const int code = SystemErrorFromErrno(errno);
        throw EStreamError("Cannot read the size of file \"" + fileName_ + "\". " + SysErrorMessage(code),
                           code);
    }
    return info.st_size;
}

void TFileStream::SetSize(int64_t newSize) {
    if (newSize < 0 || ftruncate(Fd(file_), newSize) != 0) {
        const int code = newSize < 0 ? ERROR_INVALID_PARAMETER : SystemErrorFromErrno(errno);
        throw EStreamError("Cannot set the size of file \"" + fileName_ + "\". " + SysErrorMessage(code),
                           code);
    }
    Seek(newSize, TSeekOrigin::soBeginning);
}
