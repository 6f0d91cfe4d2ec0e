#include "app/console/InterruptFlag.h"

#include <atomic>
#include <thread>

#include "app/console/StationWork.h"
#include "app/console/win/PromptWake.h"
#include "platform/sysutils/win/WinApi.h"

namespace {

// The exit status of the first request; 0 while none has come.
std::atomic<int> gFirstStatus{0};

void Raise(int status) {
    int none = 0;
    gFirstStatus.compare_exchange_strong(none, status);
    WakePrompt();
}

// A closed console and the session's end: Windows ends the process as soon as the handler returns
// (or, at the latest, a few seconds after the event). Meanwhile the run rolls back on the main
// thread and the program ends with its status; the handler's thread waits for that and never
// returns.
[[noreturn]] void AwaitTheProgramsEnd() {
    for (;;) winapi::Sleep(INFINITE);
}

BOOL WINAPI OnConsoleEvent(DWORD event) {
    switch (event) {
        case CTRL_C_EVENT:
        case CTRL_BREAK_EVENT:
            Raise(kExitInterrupted);
            return TRUE;
        case CTRL_CLOSE_EVENT:
            Raise(kExitHangUp);
            AwaitTheProgramsEnd();
        default:
            // Logging off and shutting down: a program that has user32 loaded, as this one has, gets
            // them as messages to its windows only (the session window below).
            return FALSE;
    }
}

constexpr const wchar_t* kSessionWindowClass = L"RaruduzConsoleSession";

// The system's numbers of the two messages that WinApi.h leaves to the windowing layer's header,
// which this program does not use.
constexpr UINT kCloseMessage = 0x0010;    // WM_CLOSE
constexpr UINT kDestroyMessage = 0x0002;  // WM_DESTROY

LRESULT CALLBACK SessionWindowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_QUERYENDSESSION:
            return TRUE;
        case WM_ENDSESSION:
            if (wParam) {
                Raise(kExitHangUp);
                AwaitTheProgramsEnd();
            }
            return 0;
        case kCloseMessage:
            winapi::DestroyWindow(window);
            return 0;
        case kDestroyMessage:
            winapi::PostQuitMessage(0);
            return 0;
        default:
            return DefWindowProcW(window, message, wParam, lParam);
    }
}

}  // namespace

// A hidden top-level window on a thread of its own: Windows tells a console program of logging off
// and of shutting down only through the windows it has. Without a window (no desktop to make one
// on) the program runs on without that notice.
struct TInterruptFlag::TSaved {
    std::thread Thread;
    std::atomic<HWND> Window{nullptr};

    TSaved() {
        HANDLE created = CreateEventW(nullptr, TRUE, FALSE, nullptr);
        Thread = std::thread([this, created] { RunSessionWindow(created); });
        WaitForSingleObject(created, 5000);
        CloseHandle(created);
    }
    ~TSaved() {
        if (const HWND window = Window.load()) PostMessageW(window, kCloseMessage, 0, 0);
        // A thread kept by the session's end waits for the process to end: it is left to that.
        if (gFirstStatus.load() == kExitHangUp)
            Thread.detach();
        else
            Thread.join();
    }

    void RunSessionWindow(HANDLE created) {
        WNDCLASSW windowClass{};
        windowClass.lpfnWndProc = SessionWindowProcedure;
        windowClass.hInstance = GetModuleHandleW(nullptr);
        windowClass.lpszClassName = kSessionWindowClass;
        RegisterClassW(&windowClass);
        const HWND window = CreateWindowExW(0, kSessionWindowClass, L"Raruduz", WS_OVERLAPPED, 0, 0, 0, 0,
                                            nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
        Window.store(window);
        SetEvent(created);
        if (!window) return;
        winapi::MSG message{};
        while (GetMessageW(&message, nullptr, 0, 0) > 0) {
            winapi::TranslateMessage(&message);
            DispatchMessageW(&message);
        }
    }
};

TInterruptFlag::TInterruptFlag() : FSaved(std::make_unique<TSaved>()) {
    SetConsoleCtrlHandler(OnConsoleEvent, TRUE);
}

TInterruptFlag::~TInterruptFlag() {
    SetConsoleCtrlHandler(OnConsoleEvent, FALSE);
}

bool TInterruptFlag::Raised() {
    return gFirstStatus.load() != 0;
}

int TInterruptFlag::ExitStatus() {
    const int status = gFirstStatus.load();
    return status != 0 ? status : kExitInterrupted;
}

std::string TInterruptFlag::Reason() {
    if (gFirstStatus.load() == kExitHangUp)
        return "Прервано: окно консоли закрыто или сеанс Windows завершается";
    return "Прервано пользователем!";
}
