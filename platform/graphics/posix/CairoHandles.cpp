/*
 * Creates cairo surfaces and contexts and turns cairo's error status into an Exception, so callers
 * get a usable handle or none.
 */
#include "platform/graphics/posix/CairoHandles.h"

#include <string>

#include "platform/sysutils/Exception.h"

namespace detail {

SurfacePtr CreateImageSurface(int width, int height) {
    SurfacePtr surface(cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height));
    // Cairo reports failure through an object in an error state, not a null pointer, so the status
    // must be asked. The owner destroys that object on the throw.
    const cairo_status_t status = cairo_surface_status(surface.get());
    if (status != CAIRO_STATUS_SUCCESS) {
        throw Exception("Cannot create a " + std::to_string(width) + "x" + std::to_string(height) +
                        " bitmap: " + cairo_status_to_string(status));
    }
    return surface;
}

ContextPtr CreateContext(cairo_surface_t* surface) {
    ContextPtr cr(cairo_create(surface));
    const cairo_status_t status = cairo_status(cr.get());
    if (status != CAIRO_STATUS_SUCCESS) {
        throw Exception(std::string("Cannot draw on a bitmap: ") + cairo_status_to_string(status));
    }
    return cr;
}

}  // namespace detail
