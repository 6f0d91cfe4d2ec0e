#pragma once

#include <sys/types.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

// The built console program in a private folder of its own (its log is the test's alone), run
// either with pipes and no terminal or on a pseudo-terminal.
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

    // Starts on a new pseudo-terminal, which is its controlling terminal.
    void StartOnTerminal(const std::vector<std::string>& arguments);
    // Reads what the terminal shows until `text` appears; false at the deadline or at the end.
    bool WaitForText(const std::string& text, std::chrono::milliseconds timeout);
    // Types on the terminal ("\x03" is Ctrl+C).
    void Type(const std::string& keys);
    // Waits for the end, reading the terminal meanwhile; the exit status, -1 at the deadline.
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

    std::filesystem::path FFolder;
    std::vector<std::string> FEnvironment;
    std::string FOut, FErr, FScreen;
    pid_t FPid = -1;
    int FMaster = -1;
    std::uint64_t FFileSizeLimit = 0;
};
