#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/windows/WinTypes.h"

class TMessageBoxes;
class TQLXLogger;
class TStationComponents;
class TFormControls;

// The program's log "RaruduzUZ.log": created by the main window's creation on the file the window
// is given, and alive until the process ends.
extern std::unique_ptr<TQLXLogger> MainLog;

// The main window on Windows: a native window built from the shared description of the main window
// (app/framework/MainFormLayout.h) with the system's edit, static and button controls. The dialog
// manager gives it Tab, the default button (Enter in any box runs) and Esc, which does nothing; "…"
// opens the system's open-file dialog. Sizes follow the window's monitor's pixels per inch.
class TMainWindow {
public:
    // `boxes` shows the run's message boxes and its failures; `defaultPassword` fills the password box;
    // `logFileName` is the log's file. The window is made hidden: Show puts it on the screen.
    TMainWindow(TMessageBoxes& boxes, const std::string& defaultPassword, const std::string& logFileName);
    ~TMainWindow();
    TMainWindow(const TMainWindow&) = delete;
    TMainWindow& operator=(const TMainWindow&) = delete;

    // Centres the window on its monitor's work area and shows it with the focus in the file box.
    void Show();
    // Runs the thread's messages through the dialog manager until the window is closed; the exit code.
    int RunMessageLoop();
    // Handles the messages waiting now, as the loop does (for tests).
    void ProcessMessages();

    // The run button's click: one restoration run with the boxes' values of this moment.
    void Button1Click();

    HWND Handle() const { return FHandle; }
    // A control by its name in the shared description; "FilenameEdit1.Browse" is the file box's "…".
    HWND Control(std::string_view name) const;
    std::string ControlText(std::string_view name) const;
    void SetControlText(std::string_view name, const std::string& text);
    // Pixels per inch the window is laid out for.
    int Dpi() const { return FDpi; }

private:
    static LRESULT __stdcall WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam);
    void CreateFrame();
    void LayOut(int dpi);
    void OnCommand(int id);
    void BrowseClick();
    void FormCreate();
    void FormDestroy();
    void DiscardQueuedInput();

    TMessageBoxes& FBoxes;
    HWND FHandle = nullptr;
    int FDpi = 96;
    std::unique_ptr<TFormControls> FControls;
    std::unique_ptr<TStationComponents> FComponents;
    const std::string FLogFileName;
    HWND FLastFocus = nullptr;
    bool FRunning = false;
    bool FClosed = false;
};
