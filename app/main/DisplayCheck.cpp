#include "app/main/DisplayCheck.h"

#include <xcb/xcb.h>

#include <cstdlib>

TDisplayCheck::TDisplayCheck() {
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) {
        FProblem =
            "there is no display: DISPLAY is not set. The program is a desktop window; "
            "start it in a desktop session (or over \"ssh -X\").";
        return;
    }
    FConnection = xcb_connect(display, nullptr);
    if (xcb_connection_has_error(FConnection)) {
        Release();
        FProblem = "the display \"" + std::string(display) + "\" cannot be opened.";
    }
}

TDisplayCheck::~TDisplayCheck() {
    Release();
}

void TDisplayCheck::Release() {
    // A failed connection is an object of its own and is freed the same way.
    if (FConnection) xcb_disconnect(FConnection);
    FConnection = nullptr;
}
