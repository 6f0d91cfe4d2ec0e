/*
 * Builds a complete PNG file in memory and writes it in one go. The pixels become filtered rows,
 * the rows a zlib stream of stored blocks, and that stream the data of the IDAT chunk between IHDR
 * and IEND. Two checksums are involved: Adler-32 over the raw rows inside the stream, and CRC-32
 * over each chunk.
 */
#include "platform/graphics/win/PngFile.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/files/FileStream.h"

namespace detail {
namespace {

using TBytes = std::vector<std::uint8_t>;

// A stored block gives its length in 16 bits.
constexpr std::size_t kStoredBlockLimit = 65535;

// Inverting on entry and exit lets an earlier result be passed as `crc` to continue over further
// data.
std::uint32_t Crc32(const std::uint8_t* data, std::size_t size, std::uint32_t crc = 0) {
    static const std::array<std::uint32_t, 256> table = [] {
        std::array<std::uint32_t, 256> values{};
        for (std::uint32_t n = 0; n < 256; ++n) {
            std::uint32_t c = n;
            for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            values[n] = c;
        }
        return values;
    }();
    crc = ~crc;
    for (std::size_t i = 0; i < size; ++i) crc = table[(crc ^ data[i]) & 0xFF] ^ (crc >> 8);
    return ~crc;
}

std::uint32_t Adler32(const TBytes& data) {
    std::uint32_t a = 1, b = 0;
    for (std::uint8_t byte : data) {
        // Reducing at each byte keeps both sums below 65521, so they fit 16 bits each. The single
        // byte 5 gives a = 6 and b = 6, hence 0x00060006.
        a = (a + byte) % 65521;
        b = (b + a) % 65521;
    }
    return (b << 16) | a;
}

void PutBigEndian(TBytes& out, std::uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<std::uint8_t>(value >> shift));
}

void PutChunk(TBytes& out, std::string_view type, const TBytes& data) {
    PutBigEndian(out, static_cast<std::uint32_t>(data.size()));
    // The CRC covers type and data but not the length, so its start is noted after the length is
    // written.
    const std::size_t typeAt = out.size();
    out.insert(out.end(), type.begin(), type.end());
    out.insert(out.end(), data.begin(), data.end());
    PutBigEndian(out, Crc32(out.data() + typeAt, out.size() - typeAt));
}

// The rows as PNG reads them: a filter byte (none), then red, green and blue of each pixel.
TBytes Scanlines(const TPixelBuffer& pixels) {
    TBytes rows;
    rows.reserve(static_cast<std::size_t>(pixels.Height) * (1 + pixels.Width * 3));
    for (int y = 0; y < pixels.Height; ++y) {
        rows.push_back(0);
        const std::uint8_t* pixel = pixels.Data + static_cast<std::ptrdiff_t>(y) * pixels.Stride;
        for (int x = 0; x < pixels.Width; ++x, pixel += 4) {
            // The source pixel holds blue, green and red in that order and a fourth byte that is
            // skipped.
            rows.push_back(pixel[2]);
            rows.push_back(pixel[1]);
            rows.push_back(pixel[0]);
        }
    }
    return rows;
}

// A zlib stream of stored deflate blocks.
TBytes Stored(const TBytes& data) {
    TBytes out{0x78, 0x01};
    std::size_t at = 0;
    // Runs once even for empty data, since the stream needs a final block.
    do {
        const std::size_t size = std::min(kStoredBlockLimit, data.size() - at);
        const bool last = at + size == data.size();
        out.push_back(last ? 1 : 0);
        const auto length = static_cast<std::uint16_t>(size);
        const auto complement = static_cast<std::uint16_t>(~length);
        // Length and complement go low byte first, unlike the big-endian numbers elsewhere in the
        // file. Of 70000 bytes the second block holds 4465, or 0x1171, written as 71 11 8E EE.
        out.insert(out.end(),
                   {static_cast<std::uint8_t>(length), static_cast<std::uint8_t>(length >> 8),
                    static_cast<std::uint8_t>(complement), static_cast<std::uint8_t>(complement >> 8)});
        out.insert(out.end(), data.begin() + static_cast<std::ptrdiff_t>(at),
                   data.begin() + static_cast<std::ptrdiff_t>(at + size));
        at += size;
    } while (at < data.size());
    PutBigEndian(out, Adler32(data));
    return out;
}

}  // namespace

void WritePngFile(const std::string& path, const TPixelBuffer& pixels) {
    TBytes file{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    TBytes header;
    PutBigEndian(header, static_cast<std::uint32_t>(pixels.Width));
    PutBigEndian(header, static_cast<std::uint32_t>(pixels.Height));
    header.insert(header.end(), {8, 2, 0, 0, 0});  // 8 bits, RGB, deflate, no filter choice, no interlace
    PutChunk(file, "IHDR", header);
    PutChunk(file, "IDAT", Stored(Scanlines(pixels)));
    PutChunk(file, "IEND", {});
    // The file is opened only once all its bytes are ready, so a failure while building them
    // leaves the path untouched.
    TFileStream stream(path, fmCreate | fmShareExclusive);
    stream.WriteBuffer(file.data(), static_cast<std::int64_t>(file.size()));
}

}  // namespace detail
