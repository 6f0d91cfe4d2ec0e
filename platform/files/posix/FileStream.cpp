#include "platform/files/FileStream.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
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
    if (create && ftruncate(Fd(file), 0) != 0) fail(SystemErrorFromErrno(errno));
    file_ = std::move(file);
}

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
