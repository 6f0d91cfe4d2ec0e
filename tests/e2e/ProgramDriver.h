#pragma once

#include <chrono>
#include <cstdint>
#include <string>

#include "tests/e2e/ProgramUnderTest.h"
#include "tests/e2e/XWindows.h"

using namespace std::chrono_literals;

inline constexpr const char* kMainTitle = "Исправление базы данных TULVO";
inline constexpr const char* kProgressTitle = "ProgressWnd";
inline constexpr const char* kErrorTitle = "Raruduzuz";

// Drives the program as a person would: types into its boxes, presses keys, reads and answers
// its message boxes, and closes it.
class TProgramDriver {
public:
    TProgramDriver();

    // Starts the program and waits for its main window.
    void Start();
    // Types the four inputs into their boxes.
    void Fill(const std::string& fileName, const std::string& host, const std::string& port,
              const std::string& password);
    // Presses Enter in the main window: the run starts.
    void PressEnterInMainWindow();
    // Focuses `window` and presses `key` (an xdotool key name).
    void PressKey(std::uint32_t window, const char* key);
    // Waits for a box of that title and returns its text (copied with Ctrl+C); empty on timeout.
    std::string BoxText(const std::string& title, std::chrono::milliseconds timeout = 60s);
    // Answers the box of that title with a key and waits until it is gone.
    bool Answer(const std::string& title, const char* key);
    // Saves a picture of the window into $ARTIFACTS_DIR, when set.
    void Screenshot(std::uint32_t window, const std::string& name);
    // Closes the main window and returns the program's exit status.
    int Close();

    TXWindows X;
    TProgramUnderTest Program;
    std::uint32_t Main = 0;

private:
    void TypeInto(int x, int y, const std::string& text);
};
