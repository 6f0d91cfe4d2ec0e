#include "platform/graphics/posix/FontFaces.h"

#include <algorithm>
#include <array>

#include "platform/text/AsciiCase.h"

namespace detail {

namespace {

struct TFaceFamily {
    std::string_view Face;
    std::string_view Generic;
};

// Faces that Windows programs ask for, by the generic family that stands in
// for them when they are not installed.
constexpr std::array<TFaceFamily, 14> kKnownFaces = {{
    {"ms shell dlg 2", "Sans"},
    {"ms shell dlg", "Sans"},
    {"ms sans serif", "Sans"},
    {"microsoft sans serif", "Sans"},
    {"tahoma", "Sans"},
    {"arial", "Sans"},
    {"verdana", "Sans"},
    {"segoe ui", "Sans"},
    {"system", "Sans"},
    {"times new roman", "Serif"},
    {"ms serif", "Serif"},
    {"courier new", "Monospace"},
    {"courier", "Monospace"},
    {"lucida console", "Monospace"},
}};

}  // namespace

std::string FamilyListFor(std::string_view faceName) {
    // A comma would split the name into a family list of its own.
    std::string face(faceName);
    std::replace(face.begin(), face.end(), ',', ' ');
    if (face.find_first_not_of(' ') == std::string::npos) return "Sans";
    std::string_view generic = "Sans";
    const std::string lower = AsciiLower(face);
    for (const TFaceFamily& known : kKnownFaces) {
        if (lower == known.Face) generic = known.Generic;
    }
    return face + "," + std::string(generic);
}

}  // namespace detail
