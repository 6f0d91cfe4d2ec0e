/*
 * Watches and drives the windows of an X display over a connection of its own, mostly by sending a
 * request and waiting for its reply. Find walks the window tree from the root and compares titles,
 * and WaitFor and WaitGone poll it until a deadline. A window can vanish between two requests; its
 * reply is then null, and the methods turn that into an empty result or false. The requests that
 * get no reply need an explicit flush to leave the client.
 */
#include "tests/e2e/XWindows.h"

#include <xcb/xcb.h>

#include <cstdlib>
#include <stdexcept>
#include <thread>

namespace {

// Frees an xcb reply when it goes.
template <typename T>
using TReply = std::unique_ptr<T, decltype(&std::free)>;

// xcb allocates replies with malloc and leaves freeing them to the caller. A null reply is fine
// here, as unique_ptr does not call its deleter for null.
template <typename T>
TReply<T> Own(T* reply) {
    return TReply<T>(reply, &std::free);
}

}  // namespace

TXWindows::TXWindows() {
    // A display server resets when its last client leaves and refuses connections meanwhile.
    for (int attempt = 0;; ++attempt) {
        // xcb_connect returns an object even when it fails, so the error has to be asked for, and
        // a failed connection still has to be disconnected to free it.
        FConnection = xcb_connect(nullptr, nullptr);
        if (!xcb_connection_has_error(FConnection)) break;
        xcb_disconnect(FConnection);
        // That makes 51 attempts with 50 pauses of 100 ms, so about five seconds of waiting before
        // it throws.
        if (attempt == 50) throw std::runtime_error("cannot open the X display named by DISPLAY");
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    FRoot = xcb_setup_roots_iterator(xcb_get_setup(FConnection)).data->root;
}

TXWindows::~TXWindows() {
    xcb_disconnect(FConnection);
}

// The 0 in the request lets the server create a name it does not know yet, so XCB_ATOM_NONE comes
// back only when the request itself fails. Every call costs a round trip.
std::uint32_t TXWindows::Atom(const char* name) {
    auto reply = Own(xcb_intern_atom_reply(
        FConnection,
        xcb_intern_atom(FConnection, 0, static_cast<std::uint16_t>(std::string(name).size()), name),
        nullptr));
    return reply ? reply->atom : static_cast<std::uint32_t>(XCB_ATOM_NONE);
}

std::string TXWindows::Title(std::uint32_t window) {
    auto reply = Own(xcb_get_property_reply(
        FConnection,
        xcb_get_property(FConnection, 0, window, Atom("_NET_WM_NAME"), XCB_GET_PROPERTY_TYPE_ANY, 0, 1024),
        nullptr));
    // A property that is not set still gives a reply, only with no value, so the length decides
    // whether to fall back to the older WM_NAME. The 1024 counts 4-byte units, which limits a
    // title to 4096 bytes.
    if (!reply || reply->value_len == 0) {
        reply = Own(xcb_get_property_reply(
            FConnection,
            xcb_get_property(FConnection, 0, window, XCB_ATOM_WM_NAME, XCB_GET_PROPERTY_TYPE_ANY, 0, 1024),
            nullptr));
    }
    if (!reply) return {};
    // The value has no terminating zero, so its length must be passed along.
    return std::string(static_cast<const char*>(xcb_get_property_value(reply.get())),
                       static_cast<std::size_t>(xcb_get_property_value_length(reply.get())));
}

bool TXWindows::Viewable(std::uint32_t window) {
    auto reply = Own(xcb_get_window_attributes_reply(
        FConnection, xcb_get_window_attributes(FConnection, window), nullptr));
    // Viewable means that the window and all its ancestors are mapped; a window that is gone gives
    // no reply and counts as not viewable.
    return reply && reply->map_state == XCB_MAP_STATE_VIEWABLE;
}

std::optional<std::uint32_t> TXWindows::Find(const std::string& title) {
    return FindBelow(FRoot, title, 0);
}

// Searches depth first, testing a window before its children. The root's children have depth 0 and
// the descent stops at depth 3, so four levels below the root are looked at. Siblings come from
// the bottom of the stack to the top, so the lower of two with the same title wins.
std::optional<std::uint32_t> TXWindows::FindBelow(std::uint32_t parent, const std::string& title, int depth) {
    // A window manager puts each top-level window into a frame of its own, a few levels down.
    constexpr int kFrameDepth = 3;
    auto tree = Own(xcb_query_tree_reply(FConnection, xcb_query_tree(FConnection, parent), nullptr));
    if (!tree) return std::nullopt;
    const xcb_window_t* children = xcb_query_tree_children(tree.get());
    for (int i = 0; i < xcb_query_tree_children_length(tree.get()); ++i) {
        // Nothing below an unmapped window can be viewable, so its whole subtree is skipped.
        if (!Viewable(children[i])) continue;
        if (Title(children[i]) == title) return children[i];
        if (depth < kFrameDepth) {
            if (auto found = FindBelow(children[i], title, depth + 1)) return found;
        }
    }
    return std::nullopt;
}

std::optional<std::uint32_t> TXWindows::WaitFor(const std::string& title, std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    // The search comes before the time check, so even a timeout of zero looks once.
    do {
        if (auto window = Find(title)) return window;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    } while (std::chrono::steady_clock::now() < deadline);
    return std::nullopt;
}

bool TXWindows::WaitGone(const std::string& title, std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (Find(title)) {
        if (std::chrono::steady_clock::now() >= deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return true;
}

std::optional<TScreenRect> TXWindows::Geometry(std::uint32_t window) {
    auto geometry = Own(xcb_get_geometry_reply(FConnection, xcb_get_geometry(FConnection, window), nullptr));
    // A window's own geometry is relative to its parent, which may be a frame. Translating its
    // corner 0, 0 to the root gives the screen position: a window at 4, 24 in a frame at 100, 50
    // is at 104, 74.
    auto origin = Own(xcb_translate_coordinates_reply(
        FConnection, xcb_translate_coordinates(FConnection, window, FRoot, 0, 0), nullptr));
    if (!geometry || !origin) return std::nullopt;
    return TScreenRect{origin->dst_x, origin->dst_y, geometry->width, geometry->height};
}

TRgbImage TXWindows::ReadScreen(const TScreenRect& rect) {
    // The server refuses a rectangle that reaches beyond the screen; the reply is then null and
    // the picture stays empty.
    auto reply = Own(xcb_get_image_reply(
        FConnection,
        xcb_get_image(FConnection, XCB_IMAGE_FORMAT_Z_PIXMAP, FRoot, static_cast<std::int16_t>(rect.X),
                      static_cast<std::int16_t>(rect.Y), static_cast<std::uint16_t>(rect.Width),
                      static_cast<std::uint16_t>(rect.Height), ~0u),
        nullptr));
    TRgbImage image;
    if (!reply || reply->depth != 24) return image;
    image.Width = rect.Width;
    image.Height = rect.Height;
    const std::uint8_t* pixels = xcb_get_image_data(reply.get());
    const auto count = static_cast<std::size_t>(rect.Width) * rect.Height;
    // Checks that there are 4 bytes for each pixel before the loop reads them. At that size rows
    // need no padding, so one running index covers the whole picture.
    if (static_cast<std::size_t>(xcb_get_image_data_length(reply.get())) < count * 4) return {};
    image.Rgb.resize(count * 3);
    for (std::size_t i = 0; i < count; ++i) {  // 32-bit pixels, blue first
        // Bytes 10, 20, 30, 0 on the display become red 30, green 20, blue 10.
        image.Rgb[i * 3] = pixels[i * 4 + 2];
        image.Rgb[i * 3 + 1] = pixels[i * 4 + 1];
        image.Rgb[i * 3 + 2] = pixels[i * 4];
    }
    return image;
}

bool TXWindows::HasWindowManager() {
    auto reply = Own(xcb_get_property_reply(
        FConnection,
        xcb_get_property(FConnection, 0, FRoot, Atom("_NET_SUPPORTING_WM_CHECK"), XCB_ATOM_WINDOW, 0, 1),
        nullptr));
    // The value must be exactly one 32-bit window id, or the cast below would read something else.
    if (!reply || xcb_get_property_value_length(reply.get()) != 4) return false;
    // The property outlives a window manager that ended; its window does not.
    const auto check = *static_cast<const xcb_window_t*>(xcb_get_property_value(reply.get()));
    return Own(xcb_get_window_attributes_reply(FConnection, xcb_get_window_attributes(FConnection, check),
                                               nullptr)) != nullptr;
}

void TXWindows::RequestClose(std::uint32_t window) {
    xcb_client_message_event_t event{};
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 32;
    event.window = window;
    event.type = Atom("WM_PROTOCOLS");
    event.data.data32[0] = Atom("WM_DELETE_WINDOW");
    event.data.data32[1] = XCB_CURRENT_TIME;
    // With an empty event mask the server delivers the event to the client that created the
    // window. That client decides what to do, so a caller that needs the window gone has to wait
    // for it.
    xcb_send_event(FConnection, 0, window, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&event));
    xcb_flush(FConnection);
}

std::string TXWindows::ClipboardText() {
    // A selection is handed over through a property on the asker's window, so a tiny window is
    // created for this call and never mapped.
    const xcb_window_t requestor = xcb_generate_id(FConnection);
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(FConnection)).data;
    xcb_create_window(FConnection, XCB_COPY_FROM_PARENT, requestor, FRoot, 0, 0, 1, 1, 0,
                      XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual, 0, nullptr);
    const std::uint32_t property = Atom("RARUDUZ_E2E_CLIPBOARD");
    xcb_convert_selection(FConnection, requestor, Atom("CLIPBOARD"), Atom("UTF8_STRING"), property,
                          XCB_CURRENT_TIME);
    // Polling for events does not send buffered requests, so without this flush the owner might
    // never be asked.
    xcb_flush(FConnection);
    std::string text;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(1);
    while (std::chrono::steady_clock::now() < deadline) {
        // Polls rather than blocks, because an owner that hangs would never answer.
        auto event = Own(xcb_poll_for_event(FConnection));
        if (!event) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            continue;
        }
        // The top bit marks events sent by another client, as the owner's answer is: 31 arrives as
        // 159, and the mask brings back 31. Other events are dropped.
        if ((event->response_type & 0x7f) != XCB_SELECTION_NOTIFY) continue;
        // If the owner refuses, the property was never set on this new window, and the text stays
        // empty.
        auto reply = Own(xcb_get_property_reply(
            FConnection,
            xcb_get_property(FConnection, 1, requestor, property, XCB_GET_PROPERTY_TYPE_ANY, 0, 65536),
            nullptr));
        if (reply) {
            text.assign(static_cast<const char*>(xcb_get_property_value(reply.get())),
                        static_cast<std::size_t>(xcb_get_property_value_length(reply.get())));
        }
        break;
    }
    xcb_destroy_window(FConnection, requestor);
    xcb_flush(FConnection);
    return text;
}

void TXWindows::ClearClipboard() {
    // With no owner left, the server itself answers a later ClipboardText with a refusal, so that
    // call need not wait out its second.
    xcb_set_selection_owner(FConnection, XCB_NONE, Atom("CLIPBOARD"), XCB_CURRENT_TIME);
    // A round trip, so that the owner is gone before the caller goes on.
    Own(xcb_get_input_focus_reply(FConnection, xcb_get_input_focus(FConnection), nullptr));
}
