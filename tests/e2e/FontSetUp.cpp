/*
 * Builds a fontconfig file as text and writes it to disk, so that a test decides which DejaVu face
 * a generic family gets. The writer checks for the fonts first, then joins the font folder, cache,
 * optional scan rule and aliases in one string. The name of the set-up becomes part of the file
 * name, which keeps the three configurations apart in one folder.
 */
#include "tests/e2e/FontSetUp.h"

#include <fstream>
#include <stdexcept>

namespace {

constexpr const char* kDejaVuFolder = "/usr/share/fonts/truetype/dejavu";

std::string Alias(const std::string& family, const std::string& face) {
    // Strong binding ranks the preferred face above the requested language, which a weak one would
    // not.
    return "  <alias binding=\"strong\"><family>" + family + "</family><prefer><family>" + face +
           "</family></prefer></alias>\n";
}

}  // namespace

std::string FontSetUpName(TMonospaceFace face) {
    switch (face) {
        case TMonospaceFace::FlaggedFixedPitch:
            return "dejavu-sans-mono";
        case TMonospaceFace::UnflaggedFixedPitch:
            return "dejavu-sans-mono-unflagged";
        case TMonospaceFace::Proportional:
            return "dejavu-sans";
    }
    return {};
}

std::filesystem::path WriteFontConfiguration(const std::filesystem::path& folder, TMonospaceFace face) {
    if (!std::filesystem::exists(std::filesystem::path(kDejaVuFolder) / "DejaVuSansMono.ttf"))
        throw std::runtime_error(std::string("no DejaVu fonts in ") + kDejaVuFolder + " (fonts-dejavu-core)");
    std::string text =
        "<?xml version=\"1.0\"?>\n<!DOCTYPE fontconfig SYSTEM \"urn:fontconfig:fonts.dtd\">\n<fontconfig>\n";
    text += std::string("  <dir>") + kDejaVuFolder + "</dir>\n";
    text += "  <cachedir>" + (folder / "fontconfig-cache").string() + "</cachedir>\n";
    if (face == TMonospaceFace::UnflaggedFixedPitch) {
        text +=
            "  <match target=\"scan\"><test name=\"family\"><string>DejaVu Sans Mono</string></test>"
            "<edit name=\"spacing\" mode=\"assign\"><const>proportional</const></edit></match>\n";
    }
    for (const char* family : {"sans-serif", "Sans Serif", "Tahoma"}) text += Alias(family, "DejaVu Sans");
    text += Alias("monospace", face == TMonospaceFace::Proportional ? "DejaVu Sans" : "DejaVu Sans Mono");
    text += "</fontconfig>\n";
    const auto path = folder / ("fonts-" + FontSetUpName(face) + ".conf");
    // The temporary stream closes at the end of this statement, so the text is written out before
    // the path is returned.
    std::ofstream(path, std::ios::binary) << text;
    return path;
}
