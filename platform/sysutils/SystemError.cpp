/*
 * Keeps one error code per thread, which lasts until that thread sets another, and turns codes
 * into message texts by trimming what the system supplies.
 */
#include "platform/sysutils/SystemError.h"

#include <cerrno>
#include <string>

#include "platform/sysutils/detail/SystemErrorText.h"

// The last error and the texts' common form; the codes' texts are the system's own
// (detail::SystemErrorText).

namespace {

std::string WithoutTrailingBlanksAndStops(std::string text) {
    while (!text.empty() && (text.back() == ' ' || text.back() == '.' || text.back() == '\n' ||
                             text.back() == '\r' || text.back() == '\t'))
        text.pop_back();
    return text;
}

thread_local int lastError = ERROR_SUCCESS;

}  // namespace

int GetLastError() {
    return lastError;
}

void SetLastError(int code) {
    lastError = code;
}

void SetLastErrorFromErrno() {
    // Any later C library call may change errno, so this must directly follow the failed one.
    lastError = SystemErrorFromErrno(errno);
}

std::string SysErrorMessage(int code) {
    std::string text = WithoutTrailingBlanksAndStops(detail::SystemErrorText(code));
    // Tested after trimming, so a text of nothing but blanks and stops gets the fallback too.
    if (text.empty()) text = "Unknown system error " + std::to_string(code);
    return text;
}
