#pragma once

#include "platform/windows/Windows.h"

namespace detail {

// Window procedure of the system push button: draws its caption and sends the
// parent WM_COMMAND when a click ends inside it.
LRESULT ButtonProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

}  // namespace detail
