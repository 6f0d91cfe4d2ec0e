/*
 * Closes the handle held, unless kNone, before storing the new one.
 */
#include "platform/files/FileHandle.h"

#include "platform/sysutils/win/WinApi.h"

void TFileHandle::Reset(TValue value) noexcept {
    if (value_ != kNone) CloseHandle(reinterpret_cast<HANDLE>(value_));
    value_ = value;
}
