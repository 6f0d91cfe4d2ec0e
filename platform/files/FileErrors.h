#pragma once

#include "platform/sysutils/Exception.h"

// A failure of the operating system that carries its system error code (see SystemError.h).
class EOSError : public Exception {
public:
    EOSError(std::string message, int errorCode) : Exception(std::move(message)), errorCode_(errorCode) {}

    // The system error code of the failure, such as ERROR_SHARING_VIOLATION.
    int ErrorCode() const noexcept { return errorCode_; }

private:
    int errorCode_;
};

// A failure of a stream operation.
class EStreamError : public EOSError {
public:
    using EOSError::EOSError;
};

// A file stream that could not be opened or created.
class EFileStreamError : public EStreamError {
public:
    using EStreamError::EStreamError;
};

// Opening an existing file failed: "Cannot open file "<full name>". <system message>".
class EFOpenError : public EFileStreamError {
public:
    using EFileStreamError::EFileStreamError;
};

// Creating a file failed: "Cannot create file "<full name>". <system message>".
class EFCreateError : public EFileStreamError {
public:
    using EFileStreamError::EFileStreamError;
};

// Fewer bytes than asked for could be read.
class EReadError : public EStreamError {
public:
    using EStreamError::EStreamError;
};

// Fewer bytes than asked for could be written.
class EWriteError : public EStreamError {
public:
    using EStreamError::EStreamError;
};
