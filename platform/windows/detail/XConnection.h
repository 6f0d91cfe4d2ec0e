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

    xcb_connection_t* Get() const { return connection_; }
    xcb_window_t Root() const { return screen_->root; }
    xcb_screen_t* Screen() const { return screen_; }
    bool Broken() const { return xcb_connection_has_error(connection_) != 0; }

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
    XConnection(xcb_connection_t* connection, xcb_screen_t* screen);
    bool PixelsFit() const;

    xcb_connection_t* connection_;
    xcb_screen_t* screen_;
    _XCBKeySymbols* keySymbols_ = nullptr;
    xcb_gcontext_t gc_ = 0;
    std::map<std::string, xcb_atom_t, std::less<>> atoms_;
};

}  // namespace detail
