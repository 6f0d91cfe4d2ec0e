/*
 * Implements Win32-style window calls on top of xcb. Each call works on the record that the
 * calling thread's ThreadWindows holds, so a window created on another thread counts as unknown
 * here. Changes go to the X server as requests and into the record at the same time, and queries
 * are answered from the record without asking the server. CreateWindowEx opens the connection if
 * needed; the other calls use one that is already open, and destroying the last window closes it.
 */
#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/windows/Windows.h"
#include "platform/windows/posix/ThreadWindows.h"

using detail::CurrentThread;
using detail::Fail;
using detail::WindowRecord;
using detail::XConnection;

namespace {

constexpr std::uint32_t kTopLevelEvents = XCB_EVENT_MASK_EXPOSURE | XCB_EVENT_MASK_KEY_PRESS |
                                          XCB_EVENT_MASK_BUTTON_PRESS | XCB_EVENT_MASK_BUTTON_RELEASE |
                                          XCB_EVENT_MASK_STRUCTURE_NOTIFY | XCB_EVENT_MASK_VISIBILITY_CHANGE;
// Key presses are not selected for children, so X passes them up to the nearest ancestor that
// selects them.
constexpr std::uint32_t kChildEvents =
    XCB_EVENT_MASK_EXPOSURE | XCB_EVENT_MASK_BUTTON_PRESS | XCB_EVENT_MASK_BUTTON_RELEASE;

void SetProperty(XConnection& x, xcb_window_t window, xcb_atom_t property, xcb_atom_t type, int format,
                 const void* data, std::size_t count) {
    // A name that could not be interned drops its property instead of sending the server an
    // invalid request.
    if (property == XCB_ATOM_NONE || type == XCB_ATOM_NONE) return;
    // `count` is in units of `format`: bytes for 8, whole atoms for 32.
    xcb_change_property(x.Get(), XCB_PROP_MODE_REPLACE, window, property, type,
                        static_cast<std::uint8_t>(format), static_cast<std::uint32_t>(count), data);
}

// Names the window for the window manager and for tools that look windows up
// by title or class, and says how a manager should treat it.
void DescribeTopLevel(XConnection& x, xcb_window_t window, const std::string& title,
                      const std::string& className, DWORD exStyle) {
    // The STRING type means Latin-1, so a title with any byte above 0x7F is sent as UTF8_STRING
    // instead.
    const bool ascii = std::all_of(title.begin(), title.end(), [](char c) { return (c & 0x80) == 0; });
    SetProperty(x, window, XCB_ATOM_WM_NAME, ascii ? xcb_atom_t{XCB_ATOM_STRING} : x.Atom("UTF8_STRING"), 8,
                title.data(), title.size());
    SetProperty(x, window, x.Atom("_NET_WM_NAME"), x.Atom("UTF8_STRING"), 8, title.data(), title.size());
    // WM_CLASS holds two null-terminated strings, instance and class. Both get the same name here:
    // "Tool" becomes "Tool\0Tool\0", 10 bytes with both terminators counted.
    std::string wmClass = className + '\0' + className + '\0';
    SetProperty(x, window, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, 8, wmClass.data(), wmClass.size());
    // Announcing this protocol makes a window manager send a message when the user closes the
    // window, rather than cut the connection.
    xcb_atom_t deleteWindow = x.Atom("WM_DELETE_WINDOW");
    SetProperty(x, window, x.Atom("WM_PROTOCOLS"), XCB_ATOM_ATOM, 32, &deleteWindow, 1);
    std::vector<xcb_atom_t> states;
    if (exStyle & WS_EX_TOPMOST) states.push_back(x.Atom("_NET_WM_STATE_ABOVE"));
    if (exStyle & WS_EX_TOOLWINDOW) states.push_back(x.Atom("_NET_WM_STATE_SKIP_TASKBAR"));
    if (!states.empty())
        SetProperty(x, window, x.Atom("_NET_WM_STATE"), XCB_ATOM_ATOM, 32, states.data(), states.size());
    if (exStyle & WS_EX_TOOLWINDOW) {
        xcb_atom_t utility = x.Atom("_NET_WM_WINDOW_TYPE_UTILITY");
        SetProperty(x, window, x.Atom("_NET_WM_WINDOW_TYPE"), XCB_ATOM_ATOM, 32, &utility, 1);
    }
}

}  // namespace

HWND CreateWindowEx(DWORD exStyle, const char* className, const char* title, DWORD style, int x, int y,
                    int width, int height, HWND parent, int id) {
    auto& thread = CurrentThread();
    WNDCLASS windowClass;
    if (className == nullptr || !detail::FindClass(className, windowClass))
        return Fail<HWND>(ERROR_CANNOT_FIND_WND_CLASS, 0);
    const bool child = (style & WS_CHILD) != 0;
    // A child's parent must belong to the calling thread. Without WS_CHILD the `parent` argument
    // is ignored and the record's parent stays 0.
    if (child && thread.Find(parent) == nullptr) return Fail<HWND>(ERROR_INVALID_WINDOW_HANDLE, 0);
    XConnection* server = thread.Connection();
    if (server == nullptr) return Fail<HWND>(ERROR_NO_DISPLAY, 0);

    xcb_connection_t* c = server->Get();
    const xcb_window_t window = xcb_generate_id(c);
    // Value order follows the bit order of the mask.
    std::uint32_t mask = XCB_CW_EVENT_MASK;
    std::vector<std::uint32_t> values;
    // The class stores its background as colour index plus one, so that 0 can mean none:
    // COLOR_BTNFACE + 1 becomes COLOR_BTNFACE here and gives pixel 0xF0F0F0. Without a background
    // the server does not clear exposed areas.
    if (windowClass.hbrBackground > 0) {
        mask |= XCB_CW_BACK_PIXEL;
        values.push_back(detail::SystemColorPixel(windowClass.hbrBackground - 1));
    }
    const bool popup = !child && (style & WS_POPUP) != 0;
    if (popup) {
        // Override-redirect keeps the window manager from placing, decorating or focusing the
        // popup.
        mask |= XCB_CW_OVERRIDE_REDIRECT;
        values.push_back(1);
    }
    // Pushed last because the event mask has the highest bit of the three; a new attribute must be
    // inserted at its own bit's position.
    values.push_back(child ? kChildEvents : kTopLevelEvents);
    // X refuses a window of zero width or height, so the server gets at least 1 while the record
    // below keeps the size asked for.
    auto cookie = xcb_create_window_checked(
        c, XCB_COPY_FROM_PARENT, window, child ? parent : server->Root(), static_cast<std::int16_t>(x),
        static_cast<std::int16_t>(y), static_cast<std::uint16_t>(std::max(width, 1)),
        static_cast<std::uint16_t>(std::max(height, 1)), 0, XCB_WINDOW_CLASS_INPUT_OUTPUT,
        server->Screen()->root_visual, mask, values.data());
    // Waits for the server's answer, so a refused window is reported here and never gets a record.
    if (detail::XcbPtr<xcb_generic_error_t> error{xcb_request_check(c, cookie)})
        return Fail<HWND>(ERROR_NO_DISPLAY, 0);

    WindowRecord record;
    record.handle = window;
    record.parent = child ? parent : 0;
    record.proc = windowClass.lpfnWndProc;
    record.className = className;
    record.style = style;
    record.exStyle = exStyle;
    record.id = id;
    record.title = title != nullptr ? title : "";
    record.bounds = RECT{x, y, x + width, y + height};
    // Set before the window is mapped, since a window manager reads these properties when it first
    // sees the window.
    if (!child) DescribeTopLevel(*server, window, record.title, record.className, exStyle);
    // Must come before ShowWindow, which looks the record up and would fail without it.
    thread.Add(std::move(record));
    if (style & WS_VISIBLE) ShowWindow(window, SW_SHOW);
    xcb_flush(c);
    return window;
}

bool DestroyWindow(HWND window) {
    auto& thread = CurrentThread();
    if (thread.Find(window) == nullptr) return Fail(ERROR_INVALID_WINDOW_HANDLE, false);
    // The window itself comes first, then its descendants in handle order. The list is taken up
    // front because a WM_DESTROY handler may change the map being walked.
    std::vector<HWND> family{window};
    for (auto& [handle, record] : thread.Windows())
        if (handle != window && thread.IsWithin(handle, window)) family.push_back(handle);
    for (HWND member : family)
        if (thread.Find(member) != nullptr) SendMessage(member, WM_DESTROY, 0, 0);
    if (XConnection* server = thread.OpenConnection()) {
        // The server destroys the subwindows along with it, so one request covers the whole
        // family.
        xcb_destroy_window(server->Get(), window);
        xcb_flush(server->Get());
    }
    // May close the connection, so `server` must not be used after this.
    thread.Remove(window);
    return true;
}

bool ShowWindow(HWND window, int command) {
    auto& thread = CurrentThread();
    WindowRecord* record = thread.Find(window);
    XConnection* server = thread.OpenConnection();
    if (record == nullptr || server == nullptr) return Fail(ERROR_INVALID_WINDOW_HANDLE, false);
    const bool wasVisible = record->visible;
    const bool show = command != SW_HIDE;
    // Like the other returns on success, this gives the earlier visibility, not whether the call
    // worked: showing a hidden window returns false.
    if (show == wasVisible) return wasVisible;
    record->visible = show;
    if (show) {
        // A focus request before the server has mapped the window fails: it is made on MapNotify.
        record->focusOnMap = (record->style & WS_POPUP) != 0 && record->parent == 0;
        record->needsPaint = true;
        xcb_map_window(server->Get(), window);
    } else {
        xcb_unmap_window(server->Get(), window);
    }
    xcb_flush(server->Get());
    return wasVisible;
}

bool SetWindowPos(HWND window, HWND insertAfter, int x, int y, int width, int height, UINT flags) {
    auto& thread = CurrentThread();
    WindowRecord* record = thread.Find(window);
    XConnection* server = thread.OpenConnection();
    if (record == nullptr || server == nullptr) return Fail(ERROR_INVALID_WINDOW_HANDLE, false);
    std::uint16_t mask = 0;
    // The server reads the values in ascending order of the mask bits (x, y, width, height,
    // stacking), so the blocks below must keep this order.
    std::vector<std::uint32_t> values;
    if (!(flags & SWP_NOMOVE)) {
        mask |= XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y;
        values.push_back(static_cast<std::uint32_t>(x));
        values.push_back(static_cast<std::uint32_t>(y));
        // Moves the rectangle and keeps its size: {10, 10, 110, 60} moved to (30, 40) becomes {30,
        // 40, 130, 90}.
        record->bounds = RECT{x, y, x + record->bounds.right - record->bounds.left,
                              y + record->bounds.bottom - record->bounds.top};
    }
    if (!(flags & SWP_NOSIZE)) {
        mask |= XCB_CONFIG_WINDOW_WIDTH | XCB_CONFIG_WINDOW_HEIGHT;
        values.push_back(static_cast<std::uint32_t>(std::max(width, 1)));
        values.push_back(static_cast<std::uint32_t>(std::max(height, 1)));
        // Runs after the move, so the new size is measured from the new left and top edges.
        record->bounds.right = record->bounds.left + width;
        record->bounds.bottom = record->bounds.top + height;
        record->needsPaint = true;
    }
    // Both constants simply raise the window above its siblings; other `insertAfter` values leave
    // the stacking as it is.
    if (!(flags & SWP_NOZORDER) && (insertAfter == HWND_TOPMOST || insertAfter == HWND_TOP)) {
        mask |= XCB_CONFIG_WINDOW_STACK_MODE;
        values.push_back(XCB_STACK_MODE_ABOVE);
    }
    if (mask != 0) xcb_configure_window(server->Get(), window, mask, values.data());
    // Done after the configure request, so the window appears at its new place. With both flags
    // set it ends up hidden.
    if (flags & SWP_SHOWWINDOW) ShowWindow(window, SW_SHOW);
    if (flags & SWP_HIDEWINDOW) ShowWindow(window, SW_HIDE);
    xcb_flush(server->Get());
    return true;
}

bool GetWindowRect(HWND window, RECT& rect) {
    WindowRecord* record = CurrentThread().Find(window);
    if (record == nullptr) return Fail(ERROR_INVALID_WINDOW_HANDLE, false);
    // The bounds as last recorded: for a child they are relative to its parent, not to the screen.
    rect = record->bounds;
    return true;
}

bool IsWindow(HWND window) {
    return CurrentThread().Find(window) != nullptr;
}

HWND GetParent(HWND window) {
    WindowRecord* record = CurrentThread().Find(window);
    // 0 stands for a top-level window as well as an unknown one, and no error is set.
    return record != nullptr ? record->parent : 0;
}
