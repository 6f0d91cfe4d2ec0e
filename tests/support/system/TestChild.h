#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

// Child processes for the tests that need more than one process, the same on both systems: a child
// runs a role of this very test program (Windows has no fork), started again with the role's name
// and arguments. The test program's main (TestMain.cpp) runs the role instead of the tests.
//
//   TEST_CHILD_ROLE(HoldFile) {          // in the test's file; `arguments` are the child's
//       TFileStream held(arguments.at(0), fmCreate);
//       SignalReady();
//       Sleep(60000);
//       return 0;                        // the child's exit code
//   }
//   TTestChild child("HoldFile", {name});
//   ASSERT_TRUE(child.WaitReady());

// A role: gets its arguments (UTF-8) and returns the child's exit code.
using TTestChildRole = int (*)(const std::vector<std::string>& arguments);

// Registers a role under its name; used through TEST_CHILD_ROLE.
struct TTestChildRoleRegistration {
    TTestChildRoleRegistration(const char* name, TTestChildRole role);
};

// Defines a role of this test program under the function's name.
#define TEST_CHILD_ROLE(Name)                                         \
    int Name(const std::vector<std::string>& arguments);              \
    const TTestChildRoleRegistration Name##Registration(#Name, Name); \
    int Name([[maybe_unused]] const std::vector<std::string>& arguments)

// The command line option that names the role a child runs.
inline constexpr const char* kTestChildRoleOption = "--test-child-role";

// Runs the role the command line names ("--test-child-role" Name arguments...); nullopt when it
// names none. An unknown role ends with exit code 125.
std::optional<int> RunTestChildRole(const std::vector<std::string>& commandLine);

// In a child: tells the parent that the role has come to its point (TTestChild::WaitReady).
void SignalReady();
// In a child: sends the parent one line of text (TTestChild::ReadLine).
void ReportToParent(const std::string& line);

// The exit code of a child that TTestChild::Kill ended (128 + SIGKILL, as Linux reports it).
inline constexpr int kKilledExitCode = 137;

// A child process running a role of this test program, with its standard output read by the parent
// (its standard error is the parent's). A child still running when the object goes is killed.
class TTestChild {
public:
    // Starts the child; throws std::runtime_error when it cannot.
    explicit TTestChild(const std::string& role, const std::vector<std::string>& arguments = {});
    ~TTestChild();
    TTestChild(const TTestChild&) = delete;
    TTestChild& operator=(const TTestChild&) = delete;

    // The next line the child reported, without its line end; nullopt once it closed its output.
    std::optional<std::string> ReadLine();
    // Waits until the child signalled that it is ready; false when it ended (or said else) before.
    bool WaitReady();
    // Waits until the child ends; its exit code (kKilledExitCode after Kill).
    int Join();
    // Ends the child at once, as a crash or a kill -9 would: nothing of it runs any more.
    void Kill();
    // Stops every thread of the child where it is, holding what it holds (SIGSTOP on Linux, the
    // process suspended on Windows), until Resume; false when it could not be stopped.
    bool Suspend();
    // Lets a suspended child go on.
    void Resume();

private:
    struct TImpl;
    std::unique_ptr<TImpl> impl_;
};

// This process's command line as UTF-8 words (on Windows read from the system as UTF-16).
std::vector<std::string> TestProgramArguments(int argc, char** argv);
