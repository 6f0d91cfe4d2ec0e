#pragma once

#include <xcb/xcb.h>

#include <cstdint>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <string_view>

struct _XCBKeySymbols;

namespace detail {

// Frees what xcb allocated (replies, events).
struct XcbFree {
    void operator()(void* memory) const noexcept { std::free(memory); }
};
template <class T>
using XcbPtr = std::unique_ptr<T, XcbFree>;

// Closes a connection, also one that failed to connect (xcb hands those out too).
struct XcbDisconnect {
    void operator()(xcb_connection_t* connection) const noexcept { xcb_disconnect(connection); }
};
using XcbConnectionPtr = std::unique_ptr<xcb_connection_t, XcbDisconnect>;

// Frees a keyboard map.
struct XcbKeySymbolsFree {
    void operator()(_XCBKeySymbols* symbols) const noexcept;
};

// One connection to the X server with what the layer looks up once: the
// screen, atoms, the keyboard map and whether pixels can be copied as they lie.
// Owned by one thread; never shared.
class XConnection {
public:
    // Connects to $DISPLAY; nullptr when there is no display or it refuses.
    static std::unique_ptr<XConnection> Open();
    ~XConnection();
    XConnection(const XConnection&) = delete;
    XConnection& operator=(const XConnection&) = delete;

    xcb_connection_t* Get() const { return connection_.get(); }
    xcb_window_t Root() const { return screen_->root; }
    xcb_screen_t* Screen() const { return screen_; }
    bool Broken() const { return xcb_connection_has_error(connection_.get()) != 0; }

    // The atom of a name, interned once per connection; XCB_ATOM_NONE on failure.
    xcb_atom_t Atom(std::string_view name);
    // The keysym of a key in the unshifted column.
    std::uint32_t KeySym(xcb_keycode_t code);

    // Copies 32-bit BGRx pixels onto a window in strips that stay below the
    // server's request size; false when the screen does not take them as they lie.
    bool PutPixels(xcb_window_t window, int x, int y, int width, int height, const std::uint8_t* pixels,
                   int stride);

    // A 32-bit CARDINAL/WINDOW property of a window, read as up to `count` values.
    bool ReadCardinals(xcb_window_t window, xcb_atom_t property, std::uint32_t* values, int count);

private:
    XConnection(XcbConnectionPtr connection, xcb_screen_t* screen);
    bool PixelsFit() const;

    XcbConnectionPtr connection_;  // declared first: goes last, after what came from it
    xcb_screen_t* screen_;
    std::unique_ptr<_XCBKeySymbols, XcbKeySymbolsFree> keySymbols_;
    xcb_gcontext_t gc_ = 0;
    std::map<std::string, xcb_atom_t, std::less<>> atoms_;
};

}  // namespace detail
