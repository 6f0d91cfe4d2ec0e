#pragma once

#include <cstdint>
#include <string>

#include "platform/files/FileErrors.h"
#include "platform/files/FileHandle.h"

// Open modes: one access mode or fmCreate, combined (|) with one sharing mode.
constexpr uint16_t fmCreate = 0xFF00;
constexpr uint16_t fmOpenRead = 0x0000;
constexpr uint16_t fmOpenWrite = 0x0001;
constexpr uint16_t fmOpenReadWrite = 0x0002;
// With fmCreate: create a new file only; an existing entry of that name, a symbolic link included,
// makes the constructor fail with ERROR_FILE_EXISTS instead of being followed or emptied. The new
// file is not emptied again once held, so that a sharing stream that opened it meanwhile keeps what
// it wrote.
constexpr uint16_t fmExclusive = 0x0004;
// With any mode: a name whose last part is a symbolic link is refused instead of followed; the
// constructor fails as for any other unopenable name.
constexpr uint16_t fmNoFollow = 0x0008;
constexpr uint16_t fmShareCompat = 0x0000;
constexpr uint16_t fmShareExclusive = 0x0010;
constexpr uint16_t fmShareDenyWrite = 0x0020;
constexpr uint16_t fmShareDenyRead = 0x0030;
constexpr uint16_t fmShareDenyNone = 0x0040;

// Where a Seek offset counts from.
enum class TSeekOrigin { soBeginning, soCurrent, soEnd };

// A file opened for the life of the object. The name is UTF-8, in the system's own form.
// Sharing between the streams of all processes: fmShareDenyNone lets other streams with
// fmShareDenyNone open the file at the same time; fmShareExclusive and fmShareCompat hold the file
// alone. A stream that meets a file held against it fails with ERROR_SHARING_VIOLATION.
// On Linux sharing is kept with advisory locks held per open file (every mode but fmShareDenyNone
// holds the file alone there), and programs that take no such locks are not kept out; on Windows
// it is the system's own share mode, which holds against every program.
// One stream is used by one thread at a time.
class TFileStream {
public:
    // fmCreate: creates the file, or empties an existing one once it holds the file (never while
    // another stream holds it); fmCreate | fmExclusive: creates a new file only. Otherwise opens an
    // existing file. Throws EFCreateError / EFOpenError
    // whose ErrorCode() tells why (ERROR_SHARING_VIOLATION, ERROR_FILE_NOT_FOUND, ...).
    TFileStream(const std::string& fileName, uint16_t mode);
    ~TFileStream();
    TFileStream(const TFileStream&) = delete;
    TFileStream& operator=(const TFileStream&) = delete;

    // Reads up to count bytes at the position; returns the number read (0 at the end or on failure).
    int64_t Read(void* buffer, int64_t count);
    // Writes count bytes at the position; returns the number written (less on failure).
    int64_t Write(const void* buffer, int64_t count);
    // Read and Write of exactly count bytes; throw EReadError / EWriteError otherwise.
    void ReadBuffer(void* buffer, int64_t count);
    void WriteBuffer(const void* buffer, int64_t count);
    // Writes count bytes at the end of the file in one write through the system's append (O_APPEND on
    // Linux, a handle with FILE_APPEND_DATA alone on Windows), so that streams of any process
    // appending at the same time never overwrite or split each other's bytes; returns the offset at
    // which they begin and leaves the position after them. While another stream holds the file
    // against appends (HoldAgainstAppends), waits up to timeoutMs milliseconds for it to let go, and
    // then fails with ERROR_LOCK_VIOLATION, writing nothing. Throws EWriteError when not all were
    // written, having cut the part written off again unless the file grew after it.
    int64_t AppendBuffer(const void* buffer, int64_t count, int32_t timeoutMs);

    // Keeps the appends of every other stream of any process (AppendBuffer) out of the file until this
    // stream is closed, waiting up to timeoutMs milliseconds for appends under way to end; false when
    // they did not or another stream holds the file so already. Meant for a stream opened for writing
    // (on Linux it needs one). Nothing else is kept out: a viewer that has the file open never stops it.
    bool HoldAgainstAppends(int32_t timeoutMs);

    // Moves the position and returns it; throws EStreamError for a position before the start.
    int64_t Seek(int64_t offset, TSeekOrigin origin);
    int64_t Position() const;
    void SetPosition(int64_t position) { Seek(position, TSeekOrigin::soBeginning); }

    // The file's current length; throws EStreamError when the system cannot tell it.
    int64_t Size() const;
    // Cuts or extends the file to newSize and leaves the position there; throws EStreamError.
    void SetSize(int64_t newSize);

    // Copies count bytes from source's position (count 0 or less: all of source from its start);
    // returns the number copied. Throws EReadError / EWriteError when a block cannot be moved whole.
    int64_t CopyFrom(TFileStream& source, int64_t count);

    // The full name of the file.
    const std::string& FileName() const { return fileName_; }
    // The system's file (descriptor or handle), owned by the stream.
    TFileHandle::TValue Handle() const { return file_.Get(); }

private:
    std::string fileName_;
    TFileHandle file_;
    int lastError_ = 0;                // system error code of the last failed Read or Write
    bool heldAgainstAppends_ = false;  // HoldAgainstAppends succeeded
};
