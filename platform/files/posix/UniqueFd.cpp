#include "platform/files/posix/UniqueFd.h"

#include <unistd.h>

void TUniqueFd::Reset(int fd) noexcept {
    // close() is not retried on EINTR: the descriptor is released either way on Linux.
    if (fd_ >= 0) ::close(fd_);
    fd_ = fd;
}
