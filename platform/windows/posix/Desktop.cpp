/*
 * Answers questions about the whole desktop and moves the keyboard focus, for windows of any
 * program. Each function borrows a server connection for the length of the call, then combines
 * plain X requests with the properties that a window manager keeps on the root window. Without a
 * connection the functions report failure.
 */
#include <memory>

#include "platform/windows/Windows.h"
#include "platform/windows/posix/ThreadWindows.h"

using detail::XcbPtr;
using detail::XConnection;

namespace {

// The calling thread's connection when it has one, else a connection opened
// for this one query and closed afterwards, so that asking leaves nothing open.
class BorrowedServer {
public:
    BorrowedServer() : server_(detail::CurrentThread().OpenConnection()) {
        if (server_ == nullptr) {
            temporary_ = XConnection::Open();
            server_ = temporary_.get();
        }
    }
    XConnection* operator->() const { return server_; }
    explicit operator bool() const { return server_ != nullptr; }

private:
    XConnection* server_;
    // Owns the connection only when the thread had none; server_ points to it then, so both must
    // live equally long.
    std::unique_ptr<XConnection> temporary_;
};

// The property must hold a window id, so a missing one and a zero both count as no window manager.
bool HasWindowManager(XConnection& server) {
    std::uint32_t check = 0;
    return server.ReadCardinals(server.Root(), server.Atom("_NET_SUPPORTING_WM_CHECK"), &check, 1) &&
           check != 0;
}

// The server refuses the focus to a window that is not viewable, so SetForegroundWindow asks this
// first. A window that no longer exists gives no reply and counts as not viewable.
bool IsViewable(XConnection& server, HWND window) {
    xcb_connection_t* c = server.Get();
    XcbPtr<xcb_get_window_attributes_reply_t> attributes(
        xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, window), nullptr));
    return attributes && attributes->map_state == XCB_MAP_STATE_VIEWABLE;
}

}  // namespace

bool GetWorkArea(RECT& area) {
    BorrowedServer server;
    if (!server) {
        area = RECT{0, 0, 1024, 768};
        return false;
    }
    std::uint32_t values[4] = {};
    if (HasWindowManager(*server.operator->()) &&
        server->ReadCardinals(server->Root(), server->Atom("_NET_WORKAREA"), values, 4) && values[2] > 0 &&
        values[3] > 0) {
        // The property holds position and size, RECT holds edges: 0, 30, 1920, 1050 becomes left
        // 0, top 30, right 1920, bottom 1080.
        area = RECT{static_cast<int>(values[0]), static_cast<int>(values[1]),
                    static_cast<int>(values[0] + values[2]), static_cast<int>(values[1] + values[3])};
    } else {
        area = RECT{0, 0, server->Screen()->width_in_pixels, server->Screen()->height_in_pixels};
    }
    return true;
}

HWND GetForegroundWindow() {
    BorrowedServer server;
    if (!server) return 0;
    xcb_connection_t* c = server->Get();
    XcbPtr<xcb_get_input_focus_reply_t> focus(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
    // None (0) and PointerRoot (1) name no window.
    if (focus && focus->focus > 1 && focus->focus != server->Root()) return focus->focus;
    std::uint32_t active = 0;
    if (server->ReadCardinals(server->Root(), server->Atom("_NET_ACTIVE_WINDOW"), &active, 1)) return active;
    return 0;
}

bool SetForegroundWindow(HWND window) {
    BorrowedServer server;
    if (!server || window == 0 || !IsViewable(*server.operator->(), window)) return false;
    xcb_connection_t* c = server->Get();
    if (HasWindowManager(*server.operator->())) {
        xcb_client_message_event_t request{};
        request.response_type = XCB_CLIENT_MESSAGE;
        request.format = 32;
        request.window = window;
        request.type = server->Atom("_NET_ACTIVE_WINDOW");
        request.data.data32[0] = 2;  // a request on the user's behalf
        // Sent to the root window, where the window manager listens with these masks;
        // request.window names the window meant.
        xcb_send_event(c, 0, server->Root(),
                       XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                       reinterpret_cast<const char*>(&request));
    }
    const std::uint32_t mode = XCB_STACK_MODE_ABOVE;
    xcb_configure_window(c, window, XCB_CONFIG_WINDOW_STACK_MODE, &mode);
    // Waiting for the outcome also pushes out the requests queued above, which matters when the
    // connection is a temporary one that closes on return.
    auto cookie = xcb_set_input_focus_checked(c, XCB_INPUT_FOCUS_POINTER_ROOT, window, XCB_CURRENT_TIME);
    XcbPtr<xcb_generic_error_t> error(xcb_request_check(c, cookie));
    return !error;
}
