// When RARUDUZ_E2E_WINDOW_MANAGER names a window manager (openbox), every test of this program
// runs with it on the display: windows then get frames, placement and focus from it, as on a
// desktop. Without the variable the display has no window manager.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>

#include <cstdlib>
#include <stdexcept>
#include <thread>

#include "tests/e2e/ProgramUnderTest.h"
#include "tests/e2e/XWindows.h"

namespace {

class TWindowManager : public testing::Environment {
public:
    void SetUp() override {
        const char* name = std::getenv("RARUDUZ_E2E_WINDOW_MANAGER");
        if (!name || !*name) return;
        FPid = StartCommand({name});
        TXWindows x;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!x.HasWindowManager()) {
            if (std::chrono::steady_clock::now() >= deadline)
                throw std::runtime_error(std::string(name) + " did not start");
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
    }
    void TearDown() override {
        if (FPid <= 0) return;
        kill(FPid, SIGTERM);
        waitpid(FPid, nullptr, 0);
        FPid = -1;
    }

private:
    pid_t FPid = -1;
};

[[maybe_unused]] testing::Environment* const kWindowManager =
    testing::AddGlobalTestEnvironment(new TWindowManager);

}  // namespace
