/*
 * Wraps one xcb connection: opening it, interning atoms, translating keys, copying pixels and
 * reading properties. Open connects and picks the screen, and the private constructor then loads
 * the keyboard map from that connection. Atoms and the graphics context are created on first use
 * and kept for the life of the connection. Replies are held in XcbPtr, which frees them on each
 * way out.
 */
#include "platform/windows/posix/XConnection.h"

#include <xcb/xcb_keysyms.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <thread>
#include <vector>

namespace detail {
namespace {

// Counts the first try too: at most two retries, with 20 ms before each.
constexpr int kConnectAttempts = 3;

}  // namespace

std::unique_ptr<XConnection> XConnection::Open() {
    const char* display = std::getenv("DISPLAY");
    if (display == nullptr || *display == '\0') return nullptr;
    int screenNumber = 0;
    XcbConnectionPtr connection(xcb_connect(display, &screenNumber));
    // A server that is resetting after its last client left refuses for a moment: try again briefly.
    for (int attempt = 1; attempt < kConnectAttempts && xcb_connection_has_error(connection.get());
         ++attempt) {
        // Even a failed connection is an object that must be released, so it goes before the next
        // try.
        connection.reset();
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        connection.reset(xcb_connect(display, &screenNumber));
    }
    if (xcb_connection_has_error(connection.get())) return nullptr;
    xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(connection.get()));
    // Steps to the screen the display name asked for: ":0.1" gives screenNumber 1, so one step. If
    // the server has fewer screens, rem reaches 0 and opening fails.
    for (int i = 0; i < screenNumber && it.rem > 0; ++i) xcb_screen_next(&it);
    if (it.rem == 0) return nullptr;
    return std::unique_ptr<XConnection>(new XConnection(std::move(connection), it.data));
}

void XcbKeySymbolsFree::operator()(_XCBKeySymbols* symbols) const noexcept {
    xcb_key_symbols_free(symbols);
}

XConnection::XConnection(XcbConnectionPtr connection, xcb_screen_t* screen)
    : connection_(std::move(connection)),
      screen_(screen),
      keySymbols_(xcb_key_symbols_alloc(connection_.get())) {}

XConnection::~XConnection() = default;

xcb_atom_t XConnection::Atom(std::string_view name) {
    auto found = atoms_.find(name);
    if (found != atoms_.end()) return found->second;
    // A name not seen before costs a round trip to the server. The 0 lets the server create the
    // atom if it does not exist.
    auto cookie = xcb_intern_atom(connection_.get(), 0, static_cast<std::uint16_t>(name.size()), name.data());
    XcbPtr<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(connection_.get(), cookie, nullptr));
    xcb_atom_t atom = reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
    // Failures are not stored, so the next call asks again.
    if (atom != XCB_ATOM_NONE) atoms_.emplace(std::string(name), atom);
    return atom;
}

std::uint32_t XConnection::KeySym(xcb_keycode_t code) {
    return keySymbols_ != nullptr ? xcb_key_symbols_get_keysym(keySymbols_.get(), code, 0) : 0;
}

bool XConnection::PixelsFit() const {
    const xcb_setup_t* setup = xcb_get_setup(connection_.get());
    // In a least-significant-byte-first image, a 32-bit 0x00RRGGBB pixel lies in memory as B, G,
    // R, x, which is the layout PutPixels is given.
    if (screen_->root_depth != 24 || setup->image_byte_order != XCB_IMAGE_ORDER_LSB_FIRST) return false;
    auto formats = xcb_setup_pixmap_formats_iterator(setup);
    for (; formats.rem > 0; xcb_format_next(&formats)) {
        // Depth 24 may also be packed into 3 bytes per pixel; rows of 4-byte pixels would not
        // match that.
        if (formats.data->depth == 24) return formats.data->bits_per_pixel == 32;
    }
    return false;
}

bool XConnection::PutPixels(xcb_window_t window, int x, int y, int width, int height,
                            const std::uint8_t* pixels, int stride) {
    if (width <= 0 || height <= 0 || pixels == nullptr || !PixelsFit()) return false;
    // Made once and reused for later windows; X allows this as long as they share the first
    // window's root and depth.
    if (gc_ == 0) {
        gc_ = xcb_generate_id(connection_.get());
        xcb_create_gc(connection_.get(), gc_, window, 0, nullptr);
    }
    const int rowBytes = width * 4;
    // A request above the server's limit closes the connection: copy in strips.
    const std::size_t maxRequest =
        std::min<std::size_t>(xcb_get_maximum_request_length(connection_.get()) * 4u, 1u << 18);
    // 64 bytes are left for the request header. With 1000 pixels a row takes 4000 bytes, so
    // (262144 - 64) / 4000 gives 65 rows, and a height of 200 goes out as 65, 65, 65 and 5. At
    // least 1 keeps the loop advancing.
    const int rowsPerStrip = std::max(1, static_cast<int>((maxRequest - 64) / rowBytes));
    std::vector<std::uint8_t> strip;
    for (int row = 0; row < height; row += rowsPerStrip) {
        const int rows = std::min(rowsPerStrip, height - row);
        const std::uint8_t* data = pixels + static_cast<std::size_t>(row) * stride;
        // The request has no stride field, so padded rows are packed together first; rows without
        // padding are sent straight from the caller's memory.
        if (stride != rowBytes) {
            strip.resize(static_cast<std::size_t>(rows) * rowBytes);
            for (int r = 0; r < rows; ++r)
                std::memcpy(strip.data() + static_cast<std::size_t>(r) * rowBytes,
                            data + static_cast<std::size_t>(r) * stride, rowBytes);
            data = strip.data();
        }
        xcb_put_image(connection_.get(), XCB_IMAGE_FORMAT_Z_PIXMAP, window, gc_,
                      static_cast<std::uint16_t>(width), static_cast<std::uint16_t>(rows),
                      static_cast<std::int16_t>(x), static_cast<std::int16_t>(y + row), 0, 24,
                      static_cast<std::uint32_t>(rows) * rowBytes, data);
    }
    xcb_flush(connection_.get());
    return true;
}

bool XConnection::ReadCardinals(xcb_window_t window, xcb_atom_t property, std::uint32_t* values, int count) {
    if (property == XCB_ATOM_NONE) return false;
    // The length is asked for in 32-bit units, so `count` needs no conversion here, while the
    // reply's length below is in bytes.
    auto cookie = xcb_get_property(connection_.get(), 0, window, property, XCB_GET_PROPERTY_TYPE_ANY, 0,
                                   static_cast<std::uint32_t>(count));
    XcbPtr<xcb_get_property_reply_t> reply(xcb_get_property_reply(connection_.get(), cookie, nullptr));
    // All `count` values must be there: for 4 values, fewer than 16 bytes gives false and leaves
    // `values` untouched.
    if (!reply || reply->format != 32 || xcb_get_property_value_length(reply.get()) < count * 4) return false;
    std::memcpy(values, xcb_get_property_value(reply.get()), static_cast<std::size_t>(count) * 4);
    return true;
}

}  // namespace detail
