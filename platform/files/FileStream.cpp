#include "platform/files/FileStream.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <thread>
#include <utility>
#include <vector>

#include "platform/files/FileSystem.h"
#include "platform/sysutils/SystemError.h"

namespace {

constexpr uint16_t kAccessMask = 0x0003;
constexpr uint16_t kShareMask = 0x00F0;
constexpr int64_t kCopyBlock = 64 * 1024;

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
    TUniqueFd file(open(fileName_.c_str(), flags | noFollow | O_CLOEXEC, 0666));
    if (!file.Valid()) fail(OpenErrorCode(fileName_, errno));
    // Only a read can open a folder: asked for writing, the system refuses it with EISDIR already.
    if ((flags & O_ACCMODE) == O_RDONLY)
        if (const int code = FolderRefusal(file.Get())) fail(code);
    if (const int code = LockForSharing(file.Get(), mode)) fail(code);
    // A new file is empty already; emptying it now could cut what a sharing opener has put in since.
    if (create && newOnly == 0 && ftruncate(file.Get(), 0) != 0) fail(SystemErrorFromErrno(errno));
    fd_ = std::move(file);
}

TFileStream::~TFileStream() = default;

int64_t TFileStream::Read(void* buffer, int64_t count) {
    int64_t done = 0;
    while (done < count) {
        const ssize_t got =
            read(fd_.Get(), static_cast<char*>(buffer) + done, static_cast<size_t>(count - done));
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
            write(fd_.Get(), static_cast<const char*>(buffer) + done, static_cast<size_t>(count - done));
        if (put < 0 && errno == EINTR) continue;
        if (put < 0) lastError_ = SystemErrorFromErrno(errno);
        if (put <= 0) break;
        done += put;
    }
    return done;
}

void TFileStream::ReadBuffer(void* buffer, int64_t count) {
    lastError_ = 0;
    if (count > 0 && Read(buffer, count) != count) {
        const int code = lastError_;
        throw EReadError(code != 0 ? "Stream read error: " + SysErrorMessage(code) : "Stream read error",
                         code);
    }
}

void TFileStream::WriteBuffer(const void* buffer, int64_t count) {
    lastError_ = 0;
    if (count > 0 && Write(buffer, count) != count) {
        const int code = lastError_ != 0 ? lastError_ : ERROR_DISK_FULL;
        throw EWriteError("Stream write error: " + SysErrorMessage(code), code);
    }
}

int64_t TFileStream::AppendBuffer(const void* buffer, int64_t count) {
    const int flags = fcntl(fd_.Get(), F_GETFL);
    if (flags < 0 || fcntl(fd_.Get(), F_SETFL, flags | O_APPEND) != 0) {
        const int code = SystemErrorFromErrno(errno);
        throw EWriteError("Stream write error: " + SysErrorMessage(code), code);
    }
    // One write: a second one for a rest could land behind another writer's bytes.
    ssize_t put;
    do {
        put = write(fd_.Get(), buffer, static_cast<size_t>(count));
    } while (put < 0 && errno == EINTR);
    const int writeError = put < 0 ? errno : 0;
    // Later writes of this stream (a trim that refills the file from its start) go where it is.
    fcntl(fd_.Get(), F_SETFL, flags);
    const int64_t end = lseek(fd_.Get(), 0, SEEK_CUR);
    if (put == count) return end - count;
    if (put > 0) {
        // A part line must not stay for the next line to run into, unless someone appended since.
        struct stat info {};
        if (fstat(fd_.Get(), &info) == 0 && info.st_size == end && ftruncate(fd_.Get(), end - put) == 0)
            lseek(fd_.Get(), end - put, SEEK_SET);
    }
    const int code = writeError != 0 ? SystemErrorFromErrno(writeError) : ERROR_DISK_FULL;
    throw EWriteError("Stream write error: " + SysErrorMessage(code), code);
}

bool TFileStream::HoldAlone(int32_t timeoutMs) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        if (flock(fd_.Get(), LOCK_EX | LOCK_NB) == 0) return true;
        if (errno != EWOULDBLOCK && errno != EINTR) return false;
        if (std::chrono::steady_clock::now() >= deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

int64_t TFileStream::Seek(int64_t offset, TSeekOrigin origin) {
    const int whence = origin == TSeekOrigin::soBeginning ? SEEK_SET
                       : origin == TSeekOrigin::soCurrent ? SEEK_CUR
                                                          : SEEK_END;
    const off_t position = lseek(fd_.Get(), offset, whence);
    if (position < 0) {
        const int code = SystemErrorFromErrno(errno);
        throw EStreamError("Cannot move in file \"" + fileName_ + "\". " + SysErrorMessage(code), code);
    }
    return position;
}

int64_t TFileStream::Position() const {
    return lseek(fd_.Get(), 0, SEEK_CUR);
}

int64_t TFileStream::Size() const {
    struct stat info {};
    if (fstat(fd_.Get(), &info) != 0) {
        const int code = SystemErrorFromErrno(errno);
        throw EStreamError("Cannot read the size of file \"" + fileName_ + "\". " + SysErrorMessage(code),
                           code);
    }
    return info.st_size;
}

void TFileStream::SetSize(int64_t newSize) {
    if (newSize < 0 || ftruncate(fd_.Get(), newSize) != 0) {
        const int code = newSize < 0 ? ERROR_INVALID_PARAMETER : SystemErrorFromErrno(errno);
        throw EStreamError("Cannot set the size of file \"" + fileName_ + "\". " + SysErrorMessage(code),
                           code);
    }
    Seek(newSize, TSeekOrigin::soBeginning);
}

int64_t TFileStream::CopyFrom(TFileStream& source, int64_t count) {
    if (count <= 0) {
        source.SetPosition(0);
        count = source.Size();
    }
    std::vector<char> block(static_cast<size_t>(std::min(count, kCopyBlock)));
    for (int64_t left = count; left > 0;) {
        const int64_t chunk = std::min<int64_t>(left, static_cast<int64_t>(block.size()));
        source.ReadBuffer(block.data(), chunk);
        WriteBuffer(block.data(), chunk);
        left -= chunk;
    }
    return count;
}
