/*
 * Takes a picture of the X screen by running Linux tools through RunHostScript and reading the PPM
 * file they leave. The file has two names, a Windows one for reading it here and a Linux one for
 * the script. Failures on the way give an empty picture, not an exception.
 */
#include "tests/support/wine/ScreenCapture.h"

#include <filesystem>
#include <fstream>

#include "platform/sysutils/System.h"
#include "platform/sysutils/win/WideText.h"
#include "tests/support/system/SystemHelpers.h"
#include "tests/support/wine/WineHost.h"

namespace {

// The next word of a PPM header; a comment runs from "#" to the end of its line.
std::string HeaderWord(std::istream& in) {
    std::string word;
    // A word that begins with "#" is dropped with the rest of its line, so after "P6" the lines "#
    // note" and "640 480" give 640 next.
    while (in >> word && word.front() == '#') {
        std::string rest;
        std::getline(in, rest);
    }
    return word;
}

// Reads a binary PPM (P6, maxval 255) as ImageMagick writes it.
TScreenImage ReadPpm(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    TScreenImage image;
    if (HeaderWord(in) != "P6") return {};
    try {
        image.Width = std::stoi(HeaderWord(in));
        image.Height = std::stoi(HeaderWord(in));
        if (HeaderWord(in) != "255") return {};
    } catch (const std::exception&) {
        return {};
    }
    in.get();  // the one blank after the header
    // Widened before multiplying, so the product is not computed as int; 640 by 480 needs 921600
    // bytes.
    image.Rgb.resize(static_cast<std::size_t>(image.Width) * image.Height * 3);
    if (!in.read(reinterpret_cast<char*>(image.Rgb.data()), static_cast<std::streamsize>(image.Rgb.size())))
        return {};
    return image;
}

std::string Quoted(const std::string& text) {
    std::string quoted = "'";
    // A single quote cannot stand inside single quotes in the shell: the text is closed, an
    // escaped quote added and the text opened again.
    for (char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

}  // namespace

TColor TScreenImage::Pixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= Width || y >= Height) return clNone;
    // Rows follow each other without padding: at width 640, pixel (2, 1) begins at byte (640 + 2)
    // * 3 = 1926.
    const std::uint8_t* rgb = &Rgb[(static_cast<std::size_t>(y) * Width + x) * 3];
    return RGB(rgb[0], rgb[1], rgb[2]);
}

TScreenImage CaptureScreen(const std::string& savePng) {
    // The process number keeps test programs that run at the same time from sharing a file.
    const std::string ppm = TempFolder() + "screen-" + std::to_string(SystemProcessId()) + ".ppm";
    const std::string hostPpm = HostFileName(ppm);
    if (hostPpm.empty()) return {};
    // The dump is kept in a file so that the PPM and the optional PNG show the same moment. The &&
    // stops at the first step that fails.
    std::string script = "xwd -root -silent > " + Quoted(hostPpm + ".xwd") + " &&\n" + "convert " +
                         Quoted("xwd:" + hostPpm + ".xwd") + " " + Quoted("ppm:" + hostPpm);
    if (!savePng.empty())
        script += " &&\nconvert " + Quoted("xwd:" + hostPpm + ".xwd") + " " + Quoted(savePng);
    // The status is saved before rm, whose own status would otherwise replace it.
    script += "\nstatus=$?\nrm -f " + Quoted(hostPpm + ".xwd") + "\nexit $status";
    if (RunHostScript(script) != 0) return {};
    const std::filesystem::path file(Utf8ToWide(ppm));
    TScreenImage image = ReadPpm(file);
    std::error_code ignored;
    std::filesystem::remove(file, ignored);
    return image;
}

std::string WindowsArtifactsFolder() {
    const auto artifacts = EnvironmentValue("ARTIFACTS_DIR");
    if (!artifacts || artifacts->empty()) return "";
    const std::string folder = *artifacts + "/windows";
    if (RunHostScript("mkdir -p " + Quoted(folder)) != 0) return "";
    return folder;
}
