#include "logger/detail/LogFileOpen.h"

#include <chrono>

#include "logger/QLXLogger.h"
#include "platform/files/FileStream.h"
#include "platform/sysutils/Exception.h"
#include "platform/sysutils/System.h"
#include "platform/sysutils/SystemError.h"

namespace {

bool IsBusy(int errorCode) {
    return errorCode == ERROR_SHARING_VIOLATION || errorCode == ERROR_LOCK_VIOLATION;
}

}  // namespace

std::unique_ptr<TFileStream> OpenLogFile(const std::string& FileName, TLogOpenMode Mode,
                                         std::int32_t Timeout) {
    if (Timeout < 0) Timeout = LogOpenTimeout;
    // The name is a link's target already where the link may be followed (SetFileName); a link
    // under it now was refused then or planted since (the errors log lives in a folder anyone can
    // write), so it is refused: no line is appended to, and no trim cuts, the file it points to.
    const std::uint16_t mode = Mode == TLogOpenMode::Create ? fmCreate | fmShareExclusive | fmNoFollow
                               : Mode == TLogOpenMode::CreateNew
                                   ? fmCreate | fmExclusive | fmShareDenyNone
                                   : fmOpenReadWrite | fmShareDenyNone | fmNoFollow;
    // A monotonic clock: a change of the wall clock must not stretch or cut the wait.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(Timeout);
    for (;;) {
        try {
            return std::make_unique<TFileStream>(FileName, mode);
        } catch (const EFileStreamError& failure) {
            if (Timeout == 0 || !IsBusy(failure.ErrorCode())) throw;
            if (std::chrono::steady_clock::now() >= deadline) {
                throw Exception(Format("Log file open timeout: %d ms (%s)",
                                       {Timeout, SysErrorMessage(failure.ErrorCode())}));
            }
        }
        Sleep(10);
    }
}
