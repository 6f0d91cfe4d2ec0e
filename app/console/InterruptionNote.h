#pragma once

#include <string>
#include <vector>

#include "app/console/StationWork.h"

// The lines under the summary of a list that a signal interrupted: what ended it, and which
// stations had committed their rows before it (they stay saved), or that none had.
std::string InterruptionNote(const std::vector<TStationTarget>& stations,
                             const std::vector<TStationOutcome>& outcomes);
