/*
 * Asks the X server for a window's visual, root and colormap, and replaces the colormap only where
 * the visual is the root's own and the default colormap is not yet set. Off X11, or when a reply
 * fails to come, it returns without a change.
 */
#include "app/form/ScreenColormap.h"

#include <xcb/xcb.h>

#include <QGuiApplication>
#include <QWindow>
#include <cstdlib>
#include <memory>

namespace {

// XCB hands its replies over as malloc'd memory that the caller owns, so they are released with
// free, not delete.
struct TFreeReply {
    void operator()(void* reply) const { std::free(reply); }
};

xcb_connection_t* X11Connection() {
    auto* x11 = qApp ? qApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

// The screen that holds `root`, or none.
const xcb_screen_t* ScreenOfRoot(xcb_connection_t* connection, xcb_window_t root) {
    for (auto it = xcb_setup_roots_iterator(xcb_get_setup(connection)); it.rem > 0; xcb_screen_next(&it)) {
        if (it.data->root == root) return it.data;
    }
    return nullptr;
}

}  // namespace

void UseDefaultColormap(QWindow& window) {
    xcb_connection_t* connection = X11Connection();
    if (!connection) return;
    // winId() creates the native window if there is none yet, which gives the queries below an id
    // to ask about.
    const auto id = static_cast<xcb_window_t>(window.winId());
    std::unique_ptr<xcb_get_window_attributes_reply_t, TFreeReply> attributes(
        xcb_get_window_attributes_reply(connection, xcb_get_window_attributes(connection, id), nullptr));
    std::unique_ptr<xcb_get_geometry_reply_t, TFreeReply> geometry(
        xcb_get_geometry_reply(connection, xcb_get_geometry(connection, id), nullptr));
    if (!attributes || !geometry) return;
    const xcb_screen_t* screen = ScreenOfRoot(connection, geometry->root);
    if (!screen || attributes->visual != screen->root_visual ||
        attributes->colormap == screen->default_colormap)
        return;
    const std::uint32_t colormap = screen->default_colormap;
    xcb_change_window_attributes(connection, id, XCB_CW_COLORMAP, &colormap);
    // XCB only buffers the request; without the flush it could stay unsent until some later call.
    xcb_flush(connection);
}
