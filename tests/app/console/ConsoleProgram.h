#pragma once

#include <sys/types.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

// Which standard streams a test stops reading at once, as `| head -1` does once it has its line:
// a write to one of them then meets a pipe without a reader.
struct TClosedStreams {
    bool Out = false;
    bool Err = false;
};

// The built console program in a private folder of its own (its log is the test's alone), run
// either with pipes and no terminal, or on a pseudo-terminal: as the session's leader, or as a job
// that a shell started (so that Ctrl+Z stops it and the shell could continue it).
class TConsoleProgram {
public:
    TConsoleProgram();
    ~TConsoleProgram();
    TConsoleProgram(const TConsoleProgram&) = delete;
    TConsoleProgram& operator=(const TConsoleProgram&) = delete;

    const std::filesystem::path& Folder() const { return FFolder; }
    // Sets an environment variable for the next start.
    void SetEnvironment(const std::string& name, const std::string& value);
    // Lets Run's program write files up to `bytes` only, as on a full disk: a write past it fails
    // (SIGXFSZ ignored). 0: no limit.
    void SetFileSizeLimit(std::uint64_t bytes) { FFileSizeLimit = bytes; }

    // Exit statuses below are 1000 + the signal for a death by a signal.

    // Runs to the end without a terminal, standard input empty; the exit status. Standard output
    // and error are kept apart.
    int Run(const std::vector<std::string>& arguments);
    std::string Out() const { return FOut; }
    std::string Err() const { return FErr; }

    // Starts without a terminal as Run does, and returns.
    void Start(const std::vector<std::string>& arguments, TClosedStreams closed = {});
    // Reads standard error until `text` shows in it; false at the deadline or at the end.
    bool WaitForErr(const std::string& text, std::chrono::milliseconds timeout);
    // Sends `signal` to the program.
    void Signal(int signal) const;

    // Starts on a new pseudo-terminal, which is its controlling terminal.
    void StartOnTerminal(const std::vector<std::string>& arguments);
    // Starts on a new pseudo-terminal as a job in the foreground, with a shell that leads the
    // session and waits for it.
    void StartAsTerminalJob(const std::vector<std::string>& arguments);
    // Whether the terminal shows what is typed (its echo is on).
    bool TerminalEchoes() const;
    // Whether the program is stopped (Ctrl+Z).
    bool Stopped() const;
    // Closes the terminal's other end, as a dropped SSH session does.
    void HangUp();
    // Reads what the terminal shows until `text` appears; false at the deadline or at the end.
    bool WaitForText(const std::string& text, std::chrono::milliseconds timeout);
    // Types on the terminal ("\x03" is Ctrl+C).
    void Type(const std::string& keys);
    // Waits for the end, reading the terminal or the pipes meanwhile; the exit status, -1 at the
    // deadline.
    int WaitExit(std::chrono::milliseconds timeout);
    // Everything the terminal showed so far.
    const std::string& Screen() const { return FScreen; }
    pid_t Pid() const { return FPid; }

    // The log "RaruduzUZ.log" beside the program, in UTF-8.
    std::string LogText() const;

private:
    std::vector<char*> Environment(std::vector<std::string>& storage) const;
    std::vector<char*> Arguments(const std::vector<std::string>& arguments,
                                 std::vector<std::string>& storage) const;
    void ReadTerminal(std::chrono::milliseconds wait);
    // Reads what standard output and error hold within `wait`; false once both have ended.
    bool ReadPipes(std::chrono::milliseconds wait);
    // The wait status of the program once it has ended; nothing while it runs.
    std::optional<int> Ended();
    void OpenTerminal();

    std::filesystem::path FFolder;
    std::vector<std::string> FEnvironment;
    std::string FOut, FErr, FScreen;
    pid_t FPid = -1;
    int FMaster = -1;
    std::uint64_t FFileSizeLimit = 0;
    std::string FTerminalName;  // of the program's end of the pseudo-terminal
    int FOutPipe = -1, FErrPipe = -1;
    pid_t FShellPid = -1;  // the shell of a job; the job's wait status comes through FJobStatus
    int FJobStatus = -1;
};
