#pragma once

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

// The built program, copied into a private folder of its own (so that its log and settings
// file are the test's alone), started on the test's display and stopped at the end.
class TProgramUnderTest {
public:
    // Copies the executable into a new temporary folder.
    explicit TProgramUnderTest(const std::string& executable);
    // Kills the program when it still runs and removes the folder.
    ~TProgramUnderTest();
    TProgramUnderTest(const TProgramUnderTest&) = delete;
    TProgramUnderTest& operator=(const TProgramUnderTest&) = delete;

    const std::filesystem::path& Folder() const { return FFolder; }
    // Writes the installation's settings file beside the program.
    void WriteSettings(const std::string& text);

    // Sets an environment variable for the program's next start, in place of the test's own.
    void SetEnvironment(const std::string& name, const std::string& value);
    // Starts the program; its output goes to "output.txt" in its folder.
    void Start();
    // Starts it with DISPLAY set to `display`, or without DISPLAY when there is none, and with
    // `arguments` after its name.
    void StartOnDisplay(const std::optional<std::string>& display,
                        const std::vector<std::string>& arguments = {});
    // Sends `signal` to the program.
    void Signal(int signal) const;
    // Waits for the program to end; its exit status, or -1 when it still runs at the deadline.
    int WaitExit(std::chrono::milliseconds timeout);
    // The program's standard output and error so far.
    std::string Output() const;

    // The lines of "RaruduzUZ.log", turned into UTF-8, without their CR LF.
    std::vector<std::string> LogLines() const;

private:
    std::filesystem::path FFolder;
    std::vector<std::string> FEnvironment;
    pid_t FPid = -1;
};

// Runs a command (no shell) and waits for it; true when it exits with 0. Its output goes to
// the file `output` when one is named.
bool RunCommand(std::initializer_list<std::string> arguments, const std::string& output = "");
// Starts a command (no shell) with its output thrown away; its pid.
pid_t StartCommand(const std::vector<std::string>& arguments);
