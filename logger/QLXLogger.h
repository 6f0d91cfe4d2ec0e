#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <exception>
#include <functional>
#include <initializer_list>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/datetime/DateTime.h"
#include "platform/datetime/FormatSettings.h"
#include "platform/format/Format.h"
#include "platform/mutex/NamedMutex.h"
#include "platform/windows/WinTypes.h"

class TFileStream;

// Kind of a log message; values above lkOther are ignored by the logger.
enum TLogKind : std::uint8_t { lkPlain, lkInfo, lkError, lkFailure, lkWarning, lkEvent, lkDebug, lkOther };
// Set of kinds, bit n standing for kind n.
using TLogKinds = std::uint8_t;
// Every kind.
inline constexpr TLogKinds AllLogKinds = 0xFF;

// How long Log retries to open a file that another writer holds, in milliseconds.
extern std::int32_t LogOpenTimeout;
// How long Log waits for the named mutex of a file, in milliseconds, before it writes the line without
// it (below 0: no limit). A holder that is stopped, or another user's process that keeps the mutex,
// thus delays one line of a logger; its later lines only try the mutex until they get it again.
extern std::int32_t LogMutexTimeout;
// Least number of seconds between two age trimmings of one logger.
extern std::int32_t LogAgeCheckInterval;
// On: time stamps are written and read with the system's regional settings instead of LogFormatSettings.
extern bool LogUseLocaleFormat;
// On: a named mutex that cannot be created raises an exception.
extern bool LogMutexRequired;
// Initial FUseMutex of every new logger.
extern bool LogUseMutexDefault;

// Marker character of each kind, indexed by kind.
inline constexpr std::string_view LogKindMarkers = "-+?!#$%@";
// Bracketed tag of each kind (UTF-8), indexed by kind; filled by QLXLoggerUnitInitialize.
extern std::array<std::string, 8> LogKindTags;
// Settings of the time stamps while LogUseLocaleFormat is off; filled by QLXLoggerUnitInitialize.
extern TFormatSettings LogFormatSettings;

class TQLXLogger;
// The logger to which all others report their failed writes; exists between unit start-up and shut-down.
extern std::unique_ptr<TQLXLogger> ErrorsWriter;

// Starts the unit: kind tags, ErrorsWriter in the temporary folder, LogFormatSettings. Call once,
// before any logger is created.
void QLXLoggerUnitInitialize();
// Shuts the unit down: destroys ErrorsWriter. Loggers that still exist keep working, unreported.
void QLXLoggerUnitFinalize();

// Starts the unit for its own lifetime.
class TQLXLoggerUnit {
public:
    TQLXLoggerUnit() { QLXLoggerUnitInitialize(); }
    ~TQLXLoggerUnit() { QLXLoggerUnitFinalize(); }
    TQLXLoggerUnit(const TQLXLoggerUnit&) = delete;
    TQLXLoggerUnit& operator=(const TQLXLoggerUnit&) = delete;
};

// Writes time-stamped text lines to a log file shared by threads and processes. The file is opened
// and closed for every line. Texts are UTF-8; the file receives them in Windows-1251 with CR LF.
// Log and LogFmt may be called from any thread; settings are plain fields set before threads write.
class TQLXLogger {
public:
    // A logger on FileName (see SetFileName). Throws what SetFileName throws.
    explicit TQLXLogger(const std::string& FileName);
    // Closes the named mutex.
    virtual ~TQLXLogger();
    TQLXLogger(const TQLXLogger&) = delete;
    TQLXLogger& operator=(const TQLXLogger&) = delete;

    // Sets the log file; an empty name changes nothing, a bare name is taken in the program's folder.
    // A name that is a symbolic link is replaced by its target when the link may be followed safely
    // (FollowSafeLinks); otherwise the link is kept as the name and refused at every write.
    // Opens the named mutex when FUseMutex is on. Throws Exception when LogMutexRequired is on and no
    // mutex can be had (the new name is kept).
    void SetFileName(const std::string& FileName);
    // Writes one line of the given kind. Never throws a failure of the write: it goes to ErrorsWriter.
    void Log(const std::string& Msg, TLogKind Kind);
    // Formats Args into Pattern and logs the result. Throws Exception "Error args for string [...]: ..."
    // when they do not fit; nothing is written then.
    void LogFmt(std::string_view Pattern, std::initializer_list<TVarRec> Args, TLogKind Kind);
    void LogFmt(std::string_view Pattern, std::span<const TVarRec> Args, TLogKind Kind);
    // Switches the named mutex; off closes it at once, on opens it at the next SetFileName.
    void SetUseMutex(bool Value);
    // A copy of the recent lines of the feed, oldest first. The feed serves a window that shows
    // the log as it grows; the program itself shows none.
    std::vector<std::string> FeedLines() const;

private:
    // Lock order: FFileLock, the named mutex, then ErrorsWriter's, then FFeedLock.
    std::unique_ptr<std::mutex> FFileLock;  // around all work on the file, the file name and FMutex
    std::unique_ptr<std::mutex> FFeedLock;  // around FFeed
    std::unique_ptr<TNamedMutex> FMutex;    // null while none is open
    std::string FFileName;
    bool FUseMutex = LogUseMutexDefault;
    std::deque<std::string> FFeed;
    // Under FFileLock: the current line is written without the named mutex, which another holder keeps.
    bool FWithoutMutex = false;
    // A wait for the mutex ran out and the mutex has not been had since; later lines only try it.
    bool FMutexStalled = false;
    // The wait that ran out is still to be reported to ErrorsWriter (once for every stall).
    bool FStallReportDue = false;

public:
    // Name of the log file as SetFileName resolved it; empty: nothing is written.
    const std::string& FileName() const { return FFileName; }
    // Whether the named mutex is used (changed through SetUseMutex).
    bool UseMutex() const { return FUseMutex; }
    // Whether a named mutex is open.
    bool HasMutex() const { return FMutex != nullptr; }

    // Settings: plain values, set before other threads write; each takes effect from the next line.
    std::int64_t FMaxSize = 1048576;                      // size limit in bytes; 0 or less: none
    bool FTrimInPlace = true;                             // on: trim the head in place; off: rotate
    bool FEnabled = true;                                 // off: Log writes nothing
    std::string FLineTag;                                 // put into every line after the kind tag
    bool FShowThreadId = false;                           // put the writing thread's id into every line
    bool FShowProcessId = false;                          // put the writing process's id into every line
    std::string FTimeFormat = "dd/mm/yyyy hh:nn:ss.zzz";  // pattern of the time stamp
    bool FShowMarker = false;      // begin every line with the kind's marker and a blank
    bool FShowKindTag = true;      // put the kind's tag after the time stamp
    std::int32_t FMaxFiles = 10;   // numbered files that rotation keeps
    bool FIsErrorsWriter = false;  // on: this logger's own failures are reported nowhere
    // On: the file is written only while it is a regular file of the program's user with no further
    // name, and is then made readable and writable by that user alone (a log in a shared folder).
    bool FPrivateFile = false;
    TLogKinds FKinds = AllLogKinds;     // kinds that are written
    HWND FFeedWindow = 0;               // window told of every new line; 0: none
    std::uint32_t FFeedMessage = 1345;  // message posted to FFeedWindow
    std::int32_t FFeedMaxLines = 1024;  // most lines that the feed keeps
    // Posts FFeedMessage to FFeedWindow with wParam and lParam 0; must not wait for the window.
    std::function<void(HWND, std::uint32_t)> FFeedPost;
    double FKeepDays = 0;         // age limit of lines in days; 0 or less: off
    TDateTime FLastAgeCheck = 0;  // when the age trimming last ran

private:
    friend class TQLXLoggerLock;
    void Lock();
    void Unlock();
    std::string ComposeLine(const std::string& Msg, TLogKind Kind) const;
    std::string GetMutexName() const;
    // How far the write of a line got: the stage text of a failure report.
    struct TWriteStage {
        const char* open = "";  // "fmOpenReadWrite" or "fmCreate" once the file is to be opened
        bool opened = false;    // the file is open and the line put together for it
        bool written = false;   // the line is in the file; the size or age step runs
        std::string Text() const;
    };
    // Opens FFileName for appending a line, or creates it.
    std::unique_ptr<TFileStream> OpenForAppend(TWriteStage& Stage) const;
    // The same without the named mutex: opens the file, or creates it when missing, never emptying
    // anything that writers holding the mutex may be working on.
    std::unique_ptr<TFileStream> OpenForAppendWithoutMutex(TWriteStage& Stage) const;
    // Appends Line and CR LF to the file; then, when the named mutex is held or not used, keeps the
    // file within its limits.
    void WriteLine(const std::string& Line, TWriteStage& Stage);
    // Reports a failed write to ErrorsWriter: the stage, the text to be written and the failure.
    void ReportFailure(const TWriteStage& Stage, const std::string& Text,
                       const std::exception& Failure) const;
    // Reports to ErrorsWriter that the named mutex was not had within LogMutexTimeout.
    void ReportMutexStall();
    void Feed(const std::string& FeedLine);

    // Keeps the file near FMaxSize by trimming its head or rotating it. May close File and clear it.
    void LimitSize(std::unique_ptr<TFileStream>& File);
    // Moves the log aside into numbered files. May close File and clear it.
    void RotateFiles(std::unique_ptr<TFileStream>& File);
    // Cuts off lines older than FKeepDays, never into the line just written, which starts at
    // LineStart. May close File and clear it.
    void TrimByAge(std::unique_ptr<TFileStream>& File, std::int64_t LineStart);
};
