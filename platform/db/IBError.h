#pragma once

#include <string>

#include "platform/sysutils/Exception.h"

// A failure reported by the database server or its client library; the
// message is the client library's own text (UTF-8), except for a server that
// does not answer a connect in time, which the components find out and name
// themselves.
class EIBError : public Exception {
public:
    EIBError(std::string message, long ibErrorCode)
        : Exception(std::move(message)), ibErrorCode_(ibErrorCode) {}

    // The first error code of the client's status vector (isc_...), 0 when none.
    long IBErrorCode() const noexcept { return ibErrorCode_; }
    // True for a call that TIBDatabase::CancelOperation stopped (isc_cancelled).
    bool Cancelled() const noexcept { return ibErrorCode_ == kCancelledCode; }

    static constexpr long kCancelledCode = 335544794;

private:
    long ibErrorCode_;
};
