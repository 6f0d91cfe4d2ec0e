#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "app/console/ConsoleCommand.h"
#include "app/console/StationTarget.h"

class TCsvReport;
class TProgressLine;
class TQLXLogger;

// Exit statuses of the console, per station and for the program.
inline constexpr int kExitDone = 0;      // saved, or nothing missing
inline constexpr int kExitFailure = 1;   // a failure, with the server's message
inline constexpr int kExitNotSaved = 3;  // rows found and not saved
inline constexpr int kExitRefused = 4;   // the server refused at least one row (the others may be saved)
inline constexpr int kExitBusy = 5;      // another restoration of the database runs: nothing done
// Ended by a signal (TInterruptFlag): everything not yet committed rolled back.
inline constexpr int kExitHangUp = 129;       // SIGHUP
inline constexpr int kExitInterrupted = 130;  // Ctrl+C (SIGINT)
inline constexpr int kExitTerminated = 143;   // SIGTERM

// The worse of two exit statuses, in the order 1, the signal's (129, 130, 143), 4, 5, 3, 0.
int WorseExitStatus(int a, int b);

// What one station's work ended with.
struct TStationOutcome {
    bool Started = false;  // false: a signal came before the station's turn
    std::int32_t EventsRead = 0;
    std::int32_t Missing = 0;   // rows found to restore, refused ones included
    std::int32_t Refused = 0;   // rows the server refused
    std::int32_t Restored = 0;  // rows saved
    int ExitStatus = kExitDone;
    std::string Message;  // the failure's message; empty without one
};

// What a station's work needs besides its target.
struct TStationJob {
    TConsolePolicy Policy;
    std::string Password;
    TQLXLogger* Log = nullptr;  // the log the run writes to
    TProgressLine* Line = nullptr;
    TCsvReport* Report = nullptr;  // null: no report
    std::size_t Position = 0;      // the station's place in its list, which the report keeps
    std::string Source;            // in front of the progress line; empty for a single station
};

// One restoration run on `target` with its own components, connection and transaction; its rows
// go to the report once its outcome is known. Never throws: a failure ends as kExitFailure with
// its message, a signal with its status.
TStationOutcome WorkStation(const TStationTarget& target, const TStationJob& job);

// The console's last line for what became of the rows of a station (or of many, summed up):
// "Сохранено записей: %d" after a commit, "Изменения не сохранены" when nothing was committed
// while rows were found or the run did not end as it should; empty when there was nothing to save.
std::string SavedRowsLine(const TStationOutcome& outcome);
