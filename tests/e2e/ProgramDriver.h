#pragma once

#include <chrono>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "tests/e2e/ProgramUnderTest.h"
#include "tests/e2e/ScreenImage.h"
#include "tests/e2e/XWindows.h"

using namespace std::chrono_literals;

inline constexpr const char* kMainTitle = "Исправление базы данных TULVO";
inline constexpr const char* kProgressTitle = "ProgressWnd";
inline constexpr const char* kErrorTitle = "Raruduzuz";

// A part of a window as the program reported it beside the window's picture: its class, name,
// place within the window and text.
struct TShownPart {
    std::string Class, Name;
    int X = 0, Y = 0, Width = 0, Height = 0;
    std::string Text;
};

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
    // Waits until the screen shows `window` as the program drew it (the window titled `title`
    // saves its own picture); empty then, else what the screen showed. The part of the screen
    // is saved into $ARTIFACTS_DIR as `artifact`.png.
    std::string ShownOnScreen(std::uint32_t window, const std::string& title, const std::string& artifact);
    // The text of the newest message box titled `title`, as the program saved it beside its picture.
    std::string DrawnText(const std::string& title) const;
    // The visible parts of the newest picture of the window titled `title`, as the program
    // reported them.
    std::vector<TShownPart> ShownParts(const std::string& title) const;
    // Waits until the newest picture of the window titled `title` has a part of that name and
    // text (an empty one matches any); nothing at the timeout.
    std::optional<TShownPart> WaitForPart(const std::string& title, const std::string& name,
                                          const std::string& text, std::chrono::milliseconds timeout = 30s);
    // Clicks the middle of `part` of `window`.
    void Click(std::uint32_t window, const TShownPart& part);
    // What the screen shows where `part` of `window` is.
    TRgbImage ScreenOf(std::uint32_t window, const TShownPart& part);
    // Waits until the screen shows more than a uniform fill where `window` is; empty then.
    std::string PaintedOnScreen(std::uint32_t window, const std::string& artifact);
    // Closes the main window and returns the program's exit status.
    int Close();

    TXWindows X;
    TProgramUnderTest Program;
    std::uint32_t Main = 0;

private:
    void TypeInto(int x, int y, const std::string& text);
    // The newest picture of the window titled `title`, unless it shows a box answered already.
    std::filesystem::path NewestGrab(const std::string& title) const;
    TRgbImage ScreenPart(std::uint32_t window);
    void SaveArtifact(const TRgbImage& picture, const std::string& name) const;

    // By title, the newest picture when the last box of that title was answered.
    std::map<std::string, std::filesystem::path> FAnswered;
};
