/*
 * Runs the program's main window on plain Win32: it makes a dialog-like frame, fills it with
 * TFormControls and turns messages into actions. The constructor builds frame, controls, layout,
 * texts, components and log in that order; Show and RunMessageLoop come after it. WindowProc finds
 * the object behind a window handle and HandleMessage does the work, with OnCommand leading to the
 * file dialog or to a restoration run on the same thread. FRunning marks such a run, and keeps a
 * second run and the closing of the window out until it ends.
 */
#include "app/form/win/MainWindow.h"

#include "platform/sysutils/Exception.h"
#include "platform/sysutils/win/WideText.h"
#include "platform/sysutils/win/WinApi.h"
// After WinApi.h: the windowing layer's constants with the system's values.
#include "app/form/win/DatabaseFileDialog.h"
#include "app/form/win/Dpi.h"
#include "app/form/win/FormControls.h"
#include "app/framework/DefaultDatabase.h"
#include "app/framework/FilenameText.h"
#include "app/framework/MainFormLayout.h"
#include "app/framework/MessageBoxes.h"
#include "app/run/RestorationRun.h"
#include "app/run/StationComponents.h"
#include "app/run/ViewerProgress.h"
#include "app/win/ProgramIcon.h"
#include "logger/QLXLogger.h"
#include "platform/files/FileSystem.h"
#include "platform/windows/Windows.h"

// Null until FormCreate makes it at the end of the constructor; Button1Click uses it without a
// test. The window's destructor writes a last line but does not release it.
std::unique_ptr<TQLXLogger> MainLog;

namespace {

constexpr const wchar_t* kWindowClass = L"RaruduzMainWindowClass";
// A fixed dialog frame: caption and close box, no sizing, no minimise or maximise box.
constexpr DWORD kFrameStyle = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN;
// The dialog manager's keys reach the controls of a window with WS_EX_CONTROLPARENT.
constexpr DWORD kFrameExStyle = WS_EX_DLGMODALFRAME | WS_EX_CONTROLPARENT | WS_EX_APPWINDOW;
constexpr COLORREF kRed = 0x000000FF;

void RegisterWindowClass(winapi::WNDPROC procedure) {
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = procedure;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
    // A system brush, which nobody has to free; labels get the same one in WM_CTLCOLORSTATIC, so
    // they blend with the frame.
    windowClass.hbrBackground = GetSysColorBrush(COLOR_BTNFACE);
    windowClass.hIcon = LoadIconW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(RARUDUZ_PROGRAM_ICON));
    windowClass.lpszClassName = kWindowClass;
    // A second window of the process finds the class made already.
    if (!RegisterClassExW(&windowClass) && winapi::LastError() != 1410) {
        throw Exception("Не удалось зарегистрировать класс окна: " + SysErrorMessage(winapi::LastError()));
    }
}

winapi::RECT MonitorWorkArea(HWND window) {
    MONITORINFO info{};
    info.cbSize = sizeof info;
    GetMonitorInfoW(MonitorFromWindow(window, MONITOR_DEFAULTTOPRIMARY), &info);
    return info.rcWork;
}

std::string WindowText(HWND window) {
    // One character more for the null that GetWindowTextW writes; the returned count then cuts it
    // off: "abc" needs 4 and ends at 3.
    std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(window)) + 1, L'\0');
    text.resize(static_cast<std::size_t>(GetWindowTextW(window, text.data(), static_cast<int>(text.size()))));
    return WideToUtf8(text);
}

}  // namespace

TMainWindow::TMainWindow(TMessageBoxes& boxes, const std::string& defaultPassword,
                         const std::string& logFileName)
    : FBoxes(boxes), FLogFileName(logFileName) {
    CreateFrame();
    FControls = std::make_unique<TFormControls>(FHandle);
    LayOut(WindowDpi(FHandle));
    SetControlText("FilenameEdit1", kGdbFileName);
    SetControlText("Edit1", kDefaultHost);
    SetControlText("Edit2", kDefaultPort);
    SetControlText("Edit3", defaultPassword);
    FComponents = std::make_unique<TStationComponents>();
    FormCreate();
}

TMainWindow::~TMainWindow() {
    FormDestroy();
    // A window the user closed is gone already. Otherwise it must go here, before the members do,
    // since FControls frees the fonts its controls use.
    if (FHandle && winapi::IsWindow(FHandle)) {
        // Without the object's pointer the messages of DestroyWindow get default handling, so
        // WM_DESTROY posts no quit and touches nothing of an object being destroyed.
        SetWindowLongPtrW(FHandle, GWLP_USERDATA, 0);
        winapi::DestroyWindow(FHandle);
    }
}

void TMainWindow::CreateFrame() {
    RegisterWindowClass(&TMainWindow::WindowProc);
    const std::wstring caption = Utf8ToWide(MainFormLayout::kCaption);
    // Made with no size: LayOut gives it one when the window's pixels per inch are known. The last
    // argument, this, reaches WindowProc with WM_NCCREATE.
    FHandle = CreateWindowExW(kFrameExStyle, kWindowClass, caption.c_str(), kFrameStyle, CW_USEDEFAULT,
                              CW_USEDEFAULT, 0, 0, nullptr, nullptr, GetModuleHandleW(nullptr), this);
    if (!FHandle) throw Exception("Не удалось создать главное окно: " + SysErrorMessage(winapi::LastError()));
}

void TMainWindow::LayOut(int dpi) {
    FDpi = dpi;
    winapi::RECT frame{0, 0, ScaledToDpi(MainFormLayout::kClientWidth, dpi),
                       ScaledToDpi(MainFormLayout::kClientHeight, dpi)};
    // The design size is that of the client area; this adds caption and borders, and so needs the
    // styles the window was created with.
    AdjustWindowRectEx(&frame, kFrameStyle, FALSE, kFrameExStyle);
    winapi::SetWindowPos(FHandle, nullptr, 0, 0, frame.right - frame.left, frame.bottom - frame.top,
                         SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    FControls->LayOut(dpi);
}

void TMainWindow::Show() {
    winapi::RECT window{};
    winapi::GetWindowRect(FHandle, &window);
    const winapi::RECT area = MonitorWorkArea(FHandle);
    const int width = window.right - window.left;
    const int height = window.bottom - window.top;
    // Centred in the work area, whose left edge counts on a second monitor: an area from 1920 to
    // 3840 and a window 400 wide give 1920 + 760 = 2680.
    winapi::SetWindowPos(FHandle, nullptr, area.left + (area.right - area.left - width) / 2,
                         area.top + (area.bottom - area.top - height) / 2, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    winapi::ShowWindow(FHandle, SW_SHOW);
    winapi::UpdateWindow(FHandle);
    winapi::SetForegroundWindow(FHandle);
    // WM_ACTIVATE restores no focus as long as FLastFocus is empty, so the first one is set here.
    SetFocus(Control("FilenameEdit1"));
}

int TMainWindow::RunMessageLoop() {
    winapi::MSG message{};
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        // IsDialogMessageW handles Tab, Enter and Esc and dispatches what it takes, so only
        // messages it refuses are dispatched here.
        if (!FHandle || !IsDialogMessageW(FHandle, &message)) {
            winapi::TranslateMessage(&message);
            DispatchMessageW(&message);
        }
    }
    return static_cast<int>(message.wParam);
}

void TMainWindow::ProcessMessages() {
    winapi::MSG message{};
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        if (message.message == WM_QUIT) {
            // Put back for RunMessageLoop, which would otherwise wait on without ever seeing it;
            // the return keeps this loop from taking it again.
            winapi::PostQuitMessage(static_cast<int>(message.wParam));
            return;
        }
        if (!FHandle || !IsDialogMessageW(FHandle, &message)) {
            winapi::TranslateMessage(&message);
            DispatchMessageW(&message);
        }
    }
}

LRESULT __stdcall TMainWindow::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE) {
        const auto* create = reinterpret_cast<const CREATESTRUCTW*>(lParam);
        SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
        // Set before CreateWindowExW returns, because HandleMessage needs FHandle for the messages
        // sent during creation, this one included.
        static_cast<TMainWindow*>(create->lpCreateParams)->FHandle = window;
    }
    auto* self = reinterpret_cast<TMainWindow*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    // Messages that come before WM_NCCREATE, or after the destructor cleared the pointer, have no
    // object to go to.
    if (!self) return DefWindowProcW(window, message, wParam, lParam);
    return self->HandleMessage(message, wParam, lParam);
}

LRESULT TMainWindow::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        // Asked by IsDialogMessageW on Enter. Without an answer Enter would come as IDOK, which is
        // 1 and belongs to no control here.
        case DM_GETDEFID:
            // Enter in any box presses the run button.
            return MAKELRESULT(GetDlgCtrlID(Control("Button1")), DC_HASDEFID);
        // BN_CLICKED is 0, as is the high word of the commands that Enter and Esc produce, so
        // these pass the test too.
        case WM_COMMAND:
            // Clicks only: the boxes' notifications (EN_CHANGE, ...) come this way too.
            if (HIWORD(wParam) == BN_CLICKED) OnCommand(LOWORD(wParam));
            return 0;
        case WM_CTLCOLORSTATIC: {
            const auto dc = reinterpret_cast<HDC>(wParam);
            const TFormControl* control =
                FControls ? FControls->Description(reinterpret_cast<HWND>(lParam)) : nullptr;
            SetTextColor(dc, control && control->Red ? kRed : GetSysColor(COLOR_BTNTEXT));
            SetBkColor(dc, GetSysColor(COLOR_BTNFACE));
            return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_BTNFACE));
        }
        case WM_DPICHANGED: {
            // The window moved to a monitor of other pixels per inch: the system's suggested place,
            // then the layout at the new scale.
            const auto* suggested = reinterpret_cast<const winapi::RECT*>(lParam);
            winapi::SetWindowPos(FHandle, nullptr, suggested->left, suggested->top, 0, 0,
                                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
            LayOut(HIWORD(wParam));
            return 0;
        }
        case WM_ACTIVATE:
            // The keyboard focus goes back to the box that had it when a message box or another
            // program took the activation, so that Enter runs again at once.
            if (LOWORD(wParam) == WA_INACTIVE) {
                // Can be null or the frame itself; the IsChild test then leaves the focus alone on
                // return.
                FLastFocus = GetFocus();
            } else if (FLastFocus && IsChild(FHandle, FLastFocus)) {
                SetFocus(FLastFocus);
            }
            return 0;
        // A request made during a run is dropped, not kept; passing it to DefWindowProcW would
        // destroy the window.
        case WM_CLOSE:
            // A run holds the main thread: the window goes only between runs.
            if (!FRunning) winapi::DestroyWindow(FHandle);
            return 0;
        case WM_DESTROY:
            FClosed = true;
            winapi::PostQuitMessage(0);
            return 0;
        default:
            return DefWindowProcW(FHandle, message, wParam, lParam);
    }
}

void TMainWindow::OnCommand(int id) {
    if (id == TFormControls::kBrowseId) {
        BrowseClick();
        return;
    }
    // Ids below 100, such as IDCANCEL with 2, have no description and end here without effect.
    const TFormControl* control = FControls->Description(id);
    // Esc comes as IDCANCEL and does nothing; Enter comes as the default button's id.
    if (control && control->Kind == TFormControlKind::DefaultButton) Button1Click();
}

void TMainWindow::BrowseClick() {
    const std::string chosen = ChooseDatabaseFile(FHandle, FileNameFromBoxText(ControlText("FilenameEdit1")));
    if (!chosen.empty()) SetControlText("FilenameEdit1", BoxTextForChosenFile(chosen));
    SetFocus(Control("FilenameEdit1"));
}

void TMainWindow::Button1Click() {
    // A click or Enter that queued up while a run held the main thread belongs to that run.
    if (FRunning) return;
    FRunning = true;
    // Read once before the run starts, so edits made during it do not change its file, host, port
    // or password.
    const TRunInputs inputs{FileNameFromBoxText(ControlText("FilenameEdit1")), ControlText("Edit1"),
                            ControlText("Edit2"), ControlText("Edit3")};
    try {
        TRestorationRun run(*FComponents, FBoxes, *MainLog, ViewerProgressFactory());
        run.Execute(inputs);
    } catch (const std::exception& failure) {
        FBoxes.ShowException(failure);
    }
    // Done before FRunning falls: PeekMessageW also delivers messages that other threads send, and
    // a close request among them is still refused.
    DiscardQueuedInput();
    FRunning = false;
}

void TMainWindow::DiscardQueuedInput() {
    // Keys and clicks given to the window while the run held the thread start nothing afterwards.
    winapi::MSG message{};
    // The two ranges cover keys and mouse for every window of this thread; painting stays queued.
    while (PeekMessageW(&message, nullptr, WM_KEYFIRST, WM_KEYLAST, PM_REMOVE)) {
    }
    while (PeekMessageW(&message, nullptr, WM_MOUSEFIRST, WM_MOUSELAST, PM_REMOVE)) {
    }
}

HWND TMainWindow::Control(std::string_view name) const {
    return FControls->Control(name);
}

std::string TMainWindow::ControlText(std::string_view name) const {
    return WindowText(Control(name));
}

void TMainWindow::SetControlText(std::string_view name, const std::string& text) {
    SetWindowTextW(Control(name), Utf8ToWide(text).c_str());
}

void TMainWindow::FormCreate() {
    // Replaces the name the constructor entered, when this file exists.
    if (FileExists(kFdbFileName)) SetControlText("FilenameEdit1", kFdbFileName);
    MainLog = std::make_unique<TQLXLogger>(FLogFileName);
    MainLog->Log("", lkPlain);
    MainLog->Log("Программа запущенна", lkPlain);
}

void TMainWindow::FormDestroy() {
    if (MainLog) MainLog->Log("Выход из программы", lkPlain);
}
