#pragma once

#include <string>
#include <vector>

#include "platform/sysutils/Exception.h"

// One code of the client's status vector: an error code (isc_...), or the system error code that
// came with the error before it, as the system that failed numbers it (errno of a Unix system,
// a Windows error code).
struct TIBStatusCode {
    enum class TKind { Error, Unix, Windows };

    TKind Kind = TKind::Error;
    long Code = 0;

    bool operator==(const TIBStatusCode&) const = default;
};

// A failure reported by the database server or its client library; the
// message is the client library's own text (UTF-8), except for a server that
// does not answer a connect in time, which the components find out and name
// themselves. The codes of the whole status vector come with it, so that
// callers tell failures apart by codes, never by the text.
class EIBError : public Exception {
public:
    EIBError(std::string message, std::vector<TIBStatusCode> status)
        : Exception(std::move(message)), status_(std::move(status)) {}
    // A failure of one error code (none for 0).
    EIBError(std::string message, long ibErrorCode)
        : EIBError(std::move(message),
                   ibErrorCode != 0 ? std::vector<TIBStatusCode>{{TIBStatusCode::TKind::Error, ibErrorCode}}
                                    : std::vector<TIBStatusCode>{}) {}

    // The first error code of the client's status vector (isc_...), 0 when none.
    long IBErrorCode() const noexcept {
        for (const TIBStatusCode& item : status_)
            if (item.Kind == TIBStatusCode::TKind::Error) return item.Code;
        return 0;
    }
    // The codes of the status vector in their order, without its texts and numbers.
    const std::vector<TIBStatusCode>& Status() const noexcept { return status_; }
    // True for a call that TIBDatabase::CancelOperation stopped (isc_cancelled).
    bool Cancelled() const noexcept {
        for (const TIBStatusCode& item : status_)
            if (item.Kind == TIBStatusCode::TKind::Error && item.Code == kCancelledCode) return true;
        return false;
    }

    static constexpr long kCancelledCode = 335544794;

private:
    std::vector<TIBStatusCode> status_;
};
