/*
 * Drains the events that the X server has sent to a thread's connection and turns them into the
 * layer's terms. Keys, left clicks and close requests become queued messages; exposure only sets
 * needsPaint, which PeekMessage reports later. Mapping and visibility events are handled on the
 * spot, by giving the focus or raising a top-most window. Window procedures are not called from
 * here.
 */
#include <xcb/xcb.h>

#include <algorithm>
#include <vector>

#include "platform/windows/posix/ThreadWindows.h"

namespace detail {
namespace {

constexpr std::uint8_t kSendEventBit = 0x80;  // set on events that other clients sent

// Packs y into the high and x into the low 16 bits, negative values in two's complement: (-1, 2)
// becomes 0x0002FFFF. Readers must sign-extend each half, as the button does, because a release
// can lie left of or above the window.
constexpr LPARAM MakePointParam(int x, int y) {
    return static_cast<LPARAM>((static_cast<std::uint32_t>(y & 0xFFFF) << 16) |
                               static_cast<std::uint32_t>(x & 0xFFFF));
}

// The virtual-key code of an unshifted keysym; 0 for keys without one.
WPARAM VirtualKey(std::uint32_t keysym) {
    // Letters take their upper-case code: 'a' (97) gives 65.
    if (keysym >= 'a' && keysym <= 'z') return keysym - 'a' + 'A';
    if ((keysym >= '0' && keysym <= '9') || keysym == ' ') return keysym;
    // 0xFFBE gives 112 and 0xFFC9 gives 123.
    if (keysym >= 0xFFBE && keysym <= 0xFFC9) return 112 + (keysym - 0xFFBE);  // F1..F12
    if (keysym >= 0xFF51 && keysym <= 0xFF54) return 37 + (keysym - 0xFF51);   // arrows
    switch (keysym) {
        case 0xFF1B:
            return VK_ESCAPE;
        case 0xFF0D:
        // The keypad's Enter counts as Return.
        case 0xFF8D:
            return VK_RETURN;
        case 0xFF08:
            return 8;  // back space
        case 0xFF09:
            return 9;  // tab
        case 0xFFFF:
            return 46;  // delete
        default:
            return 0;
    }
}

bool Overlaps(const xcb_get_geometry_reply_t& a, const xcb_get_geometry_reply_t& b) {
    // Edges that merely touch do not overlap: with a.x 0 and a.width 100, a window at x 100 fails
    // 100 < 100.
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

// True when the window asks to be kept above others, as ours do.
bool KeepsAbove(XConnection& server, xcb_get_property_reply_t* state) {
    // A window without the property replies with format 0, and its value must not be read as
    // atoms.
    if (state == nullptr || state->format != 32) return false;
    auto* atoms = static_cast<xcb_atom_t*>(xcb_get_property_value(state));
    // The length comes in bytes, an atom takes four.
    const int count = xcb_get_property_value_length(state) / 4;
    const xcb_atom_t above = server.Atom("_NET_WM_STATE_ABOVE");
    return std::find(atoms, atoms + count, above) != atoms + count;
}

// Raises a top-most window when a window that is not top-most itself covers
// it; two top-most windows never fight over the top.
void RaiseAboveOthers(XConnection& server, xcb_window_t window) {
    xcb_connection_t* c = server.Get();
    // Children are listed from the bottom of the stack to the top, so those after the window lie
    // above it.
    XcbPtr<xcb_query_tree_reply_t> tree(xcb_query_tree_reply(c, xcb_query_tree(c, server.Root()), nullptr));
    XcbPtr<xcb_get_geometry_reply_t> own(xcb_get_geometry_reply(c, xcb_get_geometry(c, window), nullptr));
    if (!tree || !own) return;
    xcb_window_t* children = xcb_query_tree_children(tree.get());
    const int count = xcb_query_tree_children_length(tree.get());
    const auto at = std::find(children, children + count, window);
    const xcb_atom_t stateAtom = server.Atom("_NET_WM_STATE");
    // A window that is not a direct child of the root is not found; the loop then does not run.
    for (auto above = at == children + count ? at : at + 1; above < children + count; ++above) {
        // The three requests go out before the first reply is awaited, which costs one round trip
        // per window instead of three.
        auto attributesCookie = xcb_get_window_attributes(c, *above);
        auto geometryCookie = xcb_get_geometry(c, *above);
        auto stateCookie = xcb_get_property(c, 0, *above, stateAtom, XCB_ATOM_ATOM, 0, 32);
        XcbPtr<xcb_get_window_attributes_reply_t> attributes(
            xcb_get_window_attributes_reply(c, attributesCookie, nullptr));
        XcbPtr<xcb_get_geometry_reply_t> geometry(xcb_get_geometry_reply(c, geometryCookie, nullptr));
        XcbPtr<xcb_get_property_reply_t> state(xcb_get_property_reply(c, stateCookie, nullptr));
        // A window may vanish between the listing and these requests; its replies are then null
        // and it is skipped.
        if (!attributes || !geometry || attributes->map_state != XCB_MAP_STATE_VIEWABLE) continue;
        if (Overlaps(*own, *geometry) && !KeepsAbove(server, state.get())) {
            const std::uint32_t mode = XCB_STACK_MODE_ABOVE;
            xcb_configure_window(c, window, XCB_CONFIG_WINDOW_STACK_MODE, &mode);
            // Without the flush the request could sit in the buffer. One raise puts the window
            // above the rest, so the search ends.
            xcb_flush(c);
            return;
        }
    }
}

void Post(ThreadWindows& thread, HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    thread.Queue().Push(MSG{window, message, wParam, lParam});
}

void Translate(ThreadWindows& thread, XConnection& server, const xcb_generic_event_t& event) {
    // Sent events carry the extra bit: a client message arrives as 33 or as 161, and both must
    // reach the same case.
    switch (event.response_type & ~kSendEventBit) {
        case XCB_EXPOSE: {
            auto& expose = reinterpret_cast<const xcb_expose_event_t&>(event);
            if (WindowRecord* record = thread.Find(expose.window)) record->needsPaint = true;
            break;
        }
        case XCB_KEY_PRESS: {
            auto& key = reinterpret_cast<const xcb_key_press_event_t&>(event);
            // A key without a code is still posted, with wParam 0.
            if (thread.Find(key.event) != nullptr)
                Post(thread, key.event, WM_KEYDOWN, VirtualKey(server.KeySym(key.detail)), 1);
            break;
        }
        case XCB_BUTTON_PRESS:
        case XCB_BUTTON_RELEASE: {
            // Press and release share one layout in xcb, so one cast serves both.
            auto& button = reinterpret_cast<const xcb_button_press_event_t&>(event);
            const bool press = (event.response_type & ~kSendEventBit) == XCB_BUTTON_PRESS;
            // Button 1 is the left one; the others, the wheel's included, are dropped.
            if (button.detail == 1 && thread.Find(button.event) != nullptr)
                Post(thread, button.event, press ? WM_LBUTTONDOWN : WM_LBUTTONUP, 0,
                     MakePointParam(button.event_x, button.event_y));
            break;
        }
        case XCB_MAP_NOTIFY: {
            auto& map = reinterpret_cast<const xcb_map_notify_event_t&>(event);
            WindowRecord* record = thread.Find(map.window);
            if (record != nullptr && record->focusOnMap) {
                // The server refuses the focus before a window is viewable, hence the wait for
                // this event. Clearing the flag keeps later map events from taking the focus
                // again.
                record->focusOnMap = false;
                xcb_set_input_focus(server.Get(), XCB_INPUT_FOCUS_POINTER_ROOT, map.window, XCB_CURRENT_TIME);
                xcb_flush(server.Get());
            }
            break;
        }
        case XCB_VISIBILITY_NOTIFY: {
            auto& visibility = reinterpret_cast<const xcb_visibility_notify_event_t&>(event);
            WindowRecord* record = thread.Find(visibility.window);
            // Partly covered counts too; RaiseAboveOthers then decides whether what covers the
            // window warrants a raise.
            if (record != nullptr && (record->exStyle & WS_EX_TOPMOST) &&
                visibility.state != XCB_VISIBILITY_UNOBSCURED)
                RaiseAboveOthers(server, visibility.window);
            break;
        }
        case XCB_CLIENT_MESSAGE: {
            auto& client = reinterpret_cast<const xcb_client_message_event_t&>(event);
            // The window manager asks for closing this way instead of destroying the window, so
            // the procedure can still decide on WM_CLOSE.
            if (thread.Find(client.window) != nullptr && client.format == 32 &&
                client.type == server.Atom("WM_PROTOCOLS") &&
                client.data.data32[0] == server.Atom("WM_DELETE_WINDOW"))
                Post(thread, client.window, WM_CLOSE, 0, 0);
            break;
        }
        default:
            break;  // errors of unchecked requests and events nobody asked for
    }
}

}  // namespace

void ReadServerEvents(ThreadWindows& thread) {
    XConnection* server = thread.OpenConnection();
    // Without a connection there are no events, but messages posted by the program still reach the
    // queue.
    if (server == nullptr) return;
    // Polling never waits: null ends the loop when nothing is left or the connection has failed.
    // Each event is freed after its translation, so Translate must keep no reference to it.
    while (XcbPtr<xcb_generic_event_t> event{xcb_poll_for_event(server->Get())})
        Translate(thread, *server, *event);
}

}  // namespace detail
