#pragma once

#include <cstdint>
#include <string>

#include "platform/sysutils/SystemError.h"

// Folder of the running executable, ending in "/".
std::string ProgramFolder();

// Folder for temporary files: $TMPDIR when set, otherwise "/tmp/"; always ends in "/".
std::string TempFolder();

// Id of the calling process.
uint32_t GetCurrentProcessId();

// Id of the user whose rights the process has (the effective user).
uint32_t GetCurrentUserId();

// Small number that stays the same for the life of the calling thread (the kernel's thread id).
uint32_t GetCurrentThreadId();

// Sleeps the calling thread for the given milliseconds (nothing for 0 or less).
void Sleep(int milliseconds);
