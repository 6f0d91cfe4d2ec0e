/*
 * Turns picture files and screen dumps into raw RGB pixels and compares them, leaving the format
 * work to outside commands. CaptureScreen has xwd dump the root window and hands the dump to
 * ReadPicture, which has ImageMagick convert it to a PPM for ReadPpm to parse; WritePng goes the
 * other way. When a command reports failure, the caller gets an empty picture or false.
 */
#include "tests/e2e/ScreenImage.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <unordered_set>

#include "tests/e2e/ProgramUnderTest.h"

namespace {

// The next word of a PPM header; a comment runs from "#" to the end of its line.
std::string HeaderWord(std::istream& in) {
    std::string word;
    while (in >> word && word.front() == '#') {
        std::string rest;
        std::getline(in, rest);
    }
    return word;
}

// Reads a binary PPM (P6, maxval 255) as ImageMagick writes it.
TRgbImage ReadPpm(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    TRgbImage image;
    if (HeaderWord(in) != "P6") return {};
    try {
        // stoi throws on a missing or non-numeric word, so a cut-off header ends in the catch
        // below as an empty picture.
        image.Width = std::stoi(HeaderWord(in));
        image.Height = std::stoi(HeaderWord(in));
        if (HeaderWord(in) != "255") return {};
    } catch (const std::exception&) {
        return {};
    }
    // Exactly one byte is skipped: a first pixel byte of 10 or 32 would pass for a blank too.
    in.get();  // the one blank after the header
    image.Rgb.resize(static_cast<std::size_t>(image.Width) * image.Height * 3);
    if (!in.read(reinterpret_cast<char*>(image.Rgb.data()), static_cast<std::streamsize>(image.Rgb.size())))
        return {};
    return image;
}

bool WritePpm(const TRgbImage& image, const std::filesystem::path& path) {
    std::ofstream out(path, std::ios::binary);
    out << "P6\n" << image.Width << ' ' << image.Height << "\n255\n";
    out.write(reinterpret_cast<const char*>(image.Rgb.data()),
              static_cast<std::streamsize>(image.Rgb.size()));
    return static_cast<bool>(out);
}

}  // namespace

TRgbImage TRgbImage::Crop(int x, int y, int width, int height) const {
    const int left = std::clamp(x, 0, Width), top = std::clamp(y, 0, Height);
    // The lower limit is left, so the width cannot turn negative: in a picture 100 wide, x 90 and
    // width 20 give 90 to 100, and x 150 gives an empty part.
    const int right = std::clamp(x + width, left, Width), bottom = std::clamp(y + height, top, Height);
    TRgbImage part;
    part.Width = right - left;
    part.Height = bottom - top;
    for (int row = top; row < bottom; ++row) {
        const auto first = Rgb.begin() + (static_cast<std::ptrdiff_t>(row) * Width + left) * 3;
        part.Rgb.insert(part.Rgb.end(), first, first + part.Width * 3);
    }
    return part;
}

std::size_t TRgbImage::DistinctColours() const {
    std::unordered_set<std::uint32_t> colours;
    // Each pixel is packed into one number as its key, so 255, 128, 0 becomes 0xFF8000.
    for (std::size_t i = 0; i + 2 < Rgb.size(); i += 3)
        colours.insert(Rgb[i] << 16 | Rgb[i + 1] << 8 | Rgb[i + 2]);
    return colours.size();
}

TRgbImage ReadPicture(const std::filesystem::path& path) {
    const std::filesystem::path ppm = path.string() + ".ppm";
    if (!RunCommand({"convert", path.string(), "ppm:" + ppm.string()})) return {};
    TRgbImage image = ReadPpm(ppm);
    std::filesystem::remove(ppm);
    return image;
}

bool WritePng(const TRgbImage& image, const std::filesystem::path& path) {
    const std::filesystem::path ppm = path.string() + ".ppm";
    // The conversion runs only after the PPM was written, and the PPM is removed either way.
    // ImageMagick picks the output format by the extension of the path.
    const bool written = WritePpm(image, ppm) && RunCommand({"convert", ppm.string(), path.string()});
    std::filesystem::remove(ppm);
    return written;
}

TRgbImage CaptureScreen(const std::filesystem::path& scratch) {
    const std::filesystem::path dump = scratch / "screen.xwd";
    if (!RunCommand({"xwd", "-root", "-silent", "-out", dump.string()})) return {};
    TRgbImage screen = ReadPicture(dump);
    std::filesystem::remove(dump);
    return screen;
}

double Likeness(const TRgbImage& a, const TRgbImage& b, int tolerance) {
    // An empty picture has to leave here, since the share below divides by the number of pixels.
    if (a.Empty() || a.Width != b.Width || a.Height != b.Height) return 0;
    std::size_t alike = 0;
    for (std::size_t i = 0; i + 2 < a.Rgb.size(); i += 3) {
        bool close = true;
        // The bytes are subtracted as int, so a difference may be negative before abs. With a
        // tolerance of 32, 200 against 168 is close and 200 against 167 is not.
        for (std::size_t c = 0; c < 3; ++c)
            close = close && std::abs(a.Rgb[i + c] - b.Rgb[i + c]) <= tolerance;
        alike += close;
    }
    return static_cast<double>(alike) / (a.Rgb.size() / 3);
}
