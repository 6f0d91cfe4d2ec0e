#include "platform/graphics/GraphicsInit.h"

#include <fontconfig/fontconfig.h>
#include <pango/pangocairo.h>

#include <mutex>

namespace {

// Loads the font configuration and makes the calling thread's font map find a
// face, so the one-time set-up of fontconfig is done before any other thread
// draws text.
void InitializeOnce() {
    FcInit();
    PangoFontMap* fontMap = pango_cairo_font_map_get_default();
    PangoContext* context = pango_font_map_create_context(fontMap);
    PangoFontDescription* description = pango_font_description_from_string("Sans 8");
    PangoFont* font = pango_context_load_font(context, description);
    if (font) g_object_unref(font);
    pango_font_description_free(description);
    g_object_unref(context);
}

std::once_flag initialized;

}  // namespace

void InitializeGraphics() {
    std::call_once(initialized, InitializeOnce);
}
