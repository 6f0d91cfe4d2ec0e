#include "platform/graphics/GraphicsInit.h"

#include <fontconfig/fontconfig.h>
#include <pango/pangocairo.h>

#include <mutex>

#include "platform/graphics/posix/CairoHandles.h"

namespace {

// Loads the font configuration and makes the calling thread's font map find a
// face, so the one-time set-up of fontconfig is done before any other thread
// draws text.
void InitializeOnce() {
    FcInit();
    PangoFontMap* fontMap = pango_cairo_font_map_get_default();  // pango's own, never freed
    const detail::PangoContextPtr context(pango_font_map_create_context(fontMap));
    const detail::FontDescriptionPtr description(pango_font_description_from_string("Sans 8"));
    const detail::FontPtr font(pango_context_load_font(context.get(), description.get()));
}

std::once_flag initialized;

}  // namespace

void InitializeGraphics() {
    std::call_once(initialized, InitializeOnce);
}
