#pragma once

#include <cstdint>

#include "platform/sysutils/SystemError.h"
#include "platform/windows/WinTypes.h"

class TBitmap;

// A small windowing layer: on Windows over user32 and gdi32 (win/), on Linux
// over the X server (posix/, one server connection per thread that creates
// windows). Every thread that creates windows has its own message queue; a
// window belongs to the thread that created it, and all calls on it are made
// from that thread (PostMessage excepted). Texts are UTF-8. On Linux, without a
// display, window creation fails and the desktop queries report the defaults
// documented below.

constexpr DWORD WS_POPUP = 0x80000000;
constexpr DWORD WS_CHILD = 0x40000000;
constexpr DWORD WS_VISIBLE = 0x10000000;
constexpr DWORD WS_EX_TOPMOST = 0x00000008;
constexpr DWORD WS_EX_TOOLWINDOW = 0x00000080;

constexpr UINT CS_VREDRAW = 1;
constexpr UINT CS_HREDRAW = 2;

constexpr UINT WM_DESTROY = 2;
constexpr UINT WM_PAINT = 15;
constexpr UINT WM_CLOSE = 16;
constexpr UINT WM_QUIT = 18;
constexpr UINT WM_KEYDOWN = 256;
constexpr UINT WM_COMMAND = 273;
constexpr UINT WM_LBUTTONDOWN = 513;
constexpr UINT WM_LBUTTONUP = 514;
constexpr UINT WM_USER = 1024;

constexpr WPARAM VK_RETURN = 13;
constexpr WPARAM VK_ESCAPE = 27;
constexpr WPARAM VK_SPACE = 32;

constexpr int SW_HIDE = 0;
constexpr int SW_SHOW = 5;

constexpr UINT SWP_NOSIZE = 0x01;
constexpr UINT SWP_NOMOVE = 0x02;
constexpr UINT SWP_NOZORDER = 0x04;
constexpr UINT SWP_SHOWWINDOW = 0x40;
constexpr UINT SWP_HIDEWINDOW = 0x80;

constexpr UINT PM_NOREMOVE = 0;
constexpr UINT PM_REMOVE = 1;

constexpr int COLOR_WINDOW = 5;
constexpr int COLOR_BTNFACE = 15;
constexpr WPARAM BN_CLICKED = 0;

constexpr int ERROR_INVALID_WINDOW_HANDLE = 1400;
constexpr int ERROR_CANNOT_FIND_WND_CLASS = 1407;
constexpr int ERROR_CLASS_ALREADY_EXISTS = 1410;
constexpr int ERROR_NO_DISPLAY = 1801;  // Linux: no X server could be reached

// The system class of push buttons: a click sends WM_COMMAND to the parent with
// wParam = control id | BN_CLICKED << 16 and lParam = the button's handle.
constexpr const char* BUTTON_CLASS = "BUTTON";

// A window class: its name, window procedure and background (system colour
// index + 1, 0 for none).
struct WNDCLASS {
    UINT style = 0;
    WNDPROC lpfnWndProc = nullptr;
    int hbrBackground = 0;
    const char* lpszClassName = nullptr;
};

// The state of a paint between BeginPaint and EndPaint.
struct PAINTSTRUCT {
    HDC hdc = 0;
    RECT rcPaint;
};

// Registers a class for the whole process; 0 on failure (GetLastError tells
// ERROR_CLASS_ALREADY_EXISTS when the name is taken). Thread-safe.
ATOM RegisterClass(const WNDCLASS& windowClass);
// Removes a registered class; false when there is none of that name. Thread-safe.
bool UnregisterClass(const char* className);

// Creates a window owned by the calling thread; 0 on failure (no display, an
// unknown class, a parent of another thread). WS_POPUP makes a borderless window
// that the window manager leaves alone and that takes the keyboard focus once it
// is shown; WS_EX_TOPMOST keeps it above other windows; WS_CHILD places it in
// `parent` at client coordinates. `id` is a child's control id.
HWND CreateWindowEx(DWORD exStyle, const char* className, const char* title, DWORD style, int x, int y,
                    int width, int height, HWND parent, int id);
// Sends WM_DESTROY to the window and its children and removes them.
bool DestroyWindow(HWND window);
// Shows (SW_SHOW) or hides (SW_HIDE) a window; returns whether it was visible.
bool ShowWindow(HWND window, int command);
// Moves, sizes, raises (HWND_TOPMOST, HWND_TOP), shows or hides a window.
bool SetWindowPos(HWND window, HWND insertAfter, int x, int y, int width, int height, UINT flags);
// Position and size on the screen (top-level) or in the parent (child).
bool GetWindowRect(HWND window, RECT& rect);
// True while the window exists and belongs to the calling thread.
bool IsWindow(HWND window);
// The window's parent, 0 for a top-level window.
HWND GetParent(HWND window);

// Takes the first message of the calling thread's queue for `window` or its
// children (0: any window of the thread); reads what the server has sent first.
// Never waits. Returns false when nothing is waiting.
bool PeekMessage(MSG& msg, HWND window, UINT removeFlags);
// Turns key messages into character messages where the system does (Windows);
// true when it queued one. The layer's own windows need none.
bool TranslateMessage(const MSG& msg);
// Calls the window procedure of msg.hwnd; returns its result.
LRESULT DispatchMessage(const MSG& msg);
// Calls the window procedure of a window of the calling thread at once.
LRESULT SendMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// Queues a message for the thread that owns the window. Thread-safe.
bool PostMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// Queues WM_QUIT for the calling thread.
void PostQuitMessage(int exitCode);
// The default handling: WM_CLOSE destroys the window, WM_PAINT validates it.
LRESULT DefWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// Marks the window (rect null: whole window) to be painted again.
bool InvalidateRect(HWND window, const RECT* rect, bool erase);
// Sends WM_PAINT at once when the window needs painting.
bool UpdateWindow(HWND window);
HDC BeginPaint(HWND window, PAINTSTRUCT& paint);
bool EndPaint(HWND window, const PAINTSTRUCT& paint);
// A device context that draws onto the window; 0 when there is none.
HDC GetDC(HWND window);
int ReleaseDC(HWND window, HDC dc);
// Copies 32-bit pixels (bytes blue, green, red, unused; rows `stride` bytes
// apart) onto the window of `dc` with their top-left corner at (x, y).
bool SetDIBitsToDevice(HDC dc, int x, int y, int width, int height, const std::uint8_t* pixels, int stride);
// Copies the whole of `bitmap` onto the window of `dc` with its top-left corner
// at (x, y): on Windows BitBlt from the bitmap's own device context (SRCCOPY),
// on Linux its pixels as SetDIBitsToDevice sends them.
bool DrawBitmap(HDC dc, int x, int y, const TBitmap& bitmap);

// The desktop without the task bars (the whole screen without a window manager
// that tells); false and a 1024 by 768 area without a display.
bool GetWorkArea(RECT& area);
// The window that has the keyboard focus, of any program; 0 when none or no display.
HWND GetForegroundWindow();
// Gives a window of any program the keyboard focus and raises it.
bool SetForegroundWindow(HWND window);
