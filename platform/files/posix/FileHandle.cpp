#include "platform/files/FileHandle.h"

#include <unistd.h>

void TFileHandle::Reset(TValue value) noexcept {
    // close() is not retried on EINTR: the descriptor is released either way on Linux.
    if (value_ != kNone) ::close(static_cast<int>(value_));
    value_ = value;
}
