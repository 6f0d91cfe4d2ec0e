#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// What a restoring run says of itself in the process name of its attachment. The server records
// that name with the attachment and shows it to every other attachment of the database in
// MON$ATTACHMENTS.MON$REMOTE_PROCESS: it tells other runs that this one restores the database,
// and a technician where it runs.
struct TRestorationMark {
    std::string Computer;
    std::uint32_t ProcessId = 0;
    std::string Program;  // the executable's file name
};

// How every mark begins; no other program names its attachment so.
inline constexpr std::string_view kRestorationMarkPrefix = "Raruduz restoration;";

// The process name that carries `mark`:
// "Raruduz restoration; computer=ws-12; pid=4242; program=raruduz". Only printable ASCII goes
// to the server (anything else becomes "?"), in at most 255 bytes, the size of the column.
std::string RestorationProcessName(const TRestorationMark& mark);

// The mark of this process: this computer, this process, this executable.
TRestorationMark OwnRestorationMark();

// The mark a process name carries; nothing when the name does not start with the prefix.
// A field that is missing or unreadable stays empty (0).
std::optional<TRestorationMark> ReadRestorationMark(std::string_view processName);
