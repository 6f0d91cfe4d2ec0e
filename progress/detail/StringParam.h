#pragma once

#include <cstdint>

#include "progress/ProgressViewer.h"

namespace detail {

// Applies one attribute code of ChangeStringParams to a line, converting the value to the
// attribute's type; codes above spFontColor are skipped. Throws Exception when the value does not
// convert or a font size lies outside the 32-bit range; the line may then be partly changed.
void ApplyStringParam(TStringInfo& line, std::uint8_t code, const TProgressValue& value);

}  // namespace detail
