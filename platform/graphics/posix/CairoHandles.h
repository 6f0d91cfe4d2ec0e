#pragma once

// RAII owners of the cairo and pango handles the drawing layer uses. Internal:
// only the layer's .cpp files include this header.

#include <cairo.h>
#include <pango/pangocairo.h>

#include <memory>

namespace detail {

struct SurfaceDeleter {
    void operator()(cairo_surface_t* surface) const { cairo_surface_destroy(surface); }
};
struct ContextDeleter {
    void operator()(cairo_t* cr) const { cairo_destroy(cr); }
};
struct FontOptionsDeleter {
    void operator()(cairo_font_options_t* options) const { cairo_font_options_destroy(options); }
};
struct GObjectDeleter {
    void operator()(void* object) const { g_object_unref(object); }
};
struct FontDescriptionDeleter {
    void operator()(PangoFontDescription* description) const { pango_font_description_free(description); }
};
struct AttrListDeleter {
    void operator()(PangoAttrList* list) const { pango_attr_list_unref(list); }
};
struct LayoutIterDeleter {
    void operator()(PangoLayoutIter* iter) const { pango_layout_iter_free(iter); }
};
struct GFreeDeleter {
    void operator()(void* memory) const { g_free(memory); }
};

using SurfacePtr = std::unique_ptr<cairo_surface_t, SurfaceDeleter>;
using ContextPtr = std::unique_ptr<cairo_t, ContextDeleter>;
using FontOptionsPtr = std::unique_ptr<cairo_font_options_t, FontOptionsDeleter>;
using LayoutPtr = std::unique_ptr<PangoLayout, GObjectDeleter>;
using PangoContextPtr = std::unique_ptr<PangoContext, GObjectDeleter>;
using FontPtr = std::unique_ptr<PangoFont, GObjectDeleter>;
using FontDescriptionPtr = std::unique_ptr<PangoFontDescription, FontDescriptionDeleter>;
using AttrListPtr = std::unique_ptr<PangoAttrList, AttrListDeleter>;
using LayoutIterPtr = std::unique_ptr<PangoLayoutIter, LayoutIterDeleter>;
using GCharPtr = std::unique_ptr<gchar, GFreeDeleter>;

// Creates an opaque 32-bit image surface; throws Exception when cairo cannot.
SurfacePtr CreateImageSurface(int width, int height);

// Creates a drawing context on `surface`; throws Exception when cairo cannot.
ContextPtr CreateContext(cairo_surface_t* surface);

// The pixels of a bitmap: an opaque cairo image surface, or none while empty.
struct TBitmapImage {
    SurfacePtr Surface;
};

}  // namespace detail
