#pragma once

#include <string>
#include <vector>

#include "app/console/StationWork.h"

// Works `stations`, up to `jobs` at a time, each on its own thread with its own connection and
// transaction and its own logger on `logFileName` whose lines carry the station's name as their
// tag. A failing station never stops the others. Prints the summary table (station, events
// read, records missing, restored, outcome) to standard output and returns the worst exit
// status of the stations.
int WorkStations(const std::vector<TStationTarget>& stations, int jobs, const TStationJob& common,
                 const std::string& logFileName);

// The summary table of the stations worked.
std::string StationsSummary(const std::vector<TStationTarget>& stations,
                            const std::vector<TStationOutcome>& outcomes, TConsoleCommand command);
