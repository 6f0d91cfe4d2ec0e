#pragma once

#include <memory>
#include <string>

#include "platform/mutex/NamedMutex.h"

// The named mutex for a log file's mutex name: machine-wide ("Global\" in front) where it can be had,
// else the current user's. Returns nullptr when neither can be had; throws Exception when
// LogMutexRequired is on.
std::unique_ptr<TNamedMutex> CreateLogMutex(const std::string& Name);
