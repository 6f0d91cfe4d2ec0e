#pragma once

#include <string>

// The database file a run starts with: the FDB file where it exists, else the GDB file.
inline constexpr const char* kGdbFileName = "C:\\TULVO\\DataBase\\TULVOBASE.GDB";
inline constexpr const char* kFdbFileName = "C:\\TULVO\\DataBase\\TULVOBASE.FDB";
std::string DefaultDatabaseFileName();

// The server a run starts with.
inline constexpr const char* kDefaultHost = "LOCALHOST";
inline constexpr const char* kDefaultPort = "3050";
