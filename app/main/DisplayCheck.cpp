/*
 * Tries a connection to the X server named by DISPLAY and keeps either the open connection or a
 * text that says why there is none.
 */
#include "app/main/DisplayCheck.h"

#include <xcb/xcb.h>

#include <cstdlib>

TDisplayCheck::TDisplayCheck() {
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) {
        FProblem =
            "нет дисплея: переменная DISPLAY не задана. Программа работает в окне; "
            "запустите её в графическом сеансе (или через \"ssh -X\"). "
            "Без дисплея ту же работу делает программа raruduz.";
        return;
    }
    FConnection = xcb_connect(display, nullptr);
    // xcb_connect never returns null, so a failure shows only here.
    if (xcb_connection_has_error(FConnection)) {
        Release();
        FProblem = "не удалось открыть дисплей \"" + std::string(display) + "\".";
    }
}

TDisplayCheck::~TDisplayCheck() {
    Release();
}

void TDisplayCheck::Release() {
    // A failed connection is an object of its own and is freed the same way.
    if (FConnection) xcb_disconnect(FConnection);
    // Lets the destructor follow an early Release without disconnecting twice.
    FConnection = nullptr;
}
