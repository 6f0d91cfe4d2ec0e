#pragma once

#include <cstdint>
#include <string>

#include "platform/sysutils/SystemError.h"

// Folder of the running executable, ending in its delimiter.
std::string ProgramFolder();

// File name of the running executable, without its folder; empty when it cannot be read.
std::string ProgramFileName();

// The network name of this computer; empty when the system does not give one.
std::string ComputerName();

// Folder for temporary files, always ending in its delimiter: on Linux $TMPDIR when set, otherwise
// "/tmp/"; on Windows the system's (%TMP%, %TEMP% or the user's profile).
std::string TempFolder();

// Id of the calling process.
uint32_t GetCurrentProcessId();

// Id of the user whose rights the process has: on Linux the effective user's id, on Windows the last
// part (the relative identifier) of the process's user's security identifier.
uint32_t GetCurrentUserId();

// Small number that stays the same for the life of the calling thread (the system's thread id).
uint32_t GetCurrentThreadId();

// Sleeps the calling thread for the given milliseconds (nothing for 0 or less).
void Sleep(int milliseconds);
