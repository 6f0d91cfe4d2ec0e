#include "platform/text/Cp1251.h"

#include <iconv.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <memory>
#include <utility>
#include <vector>

#include "platform/sysutils/Exception.h"
#include "platform/sysutils/SystemError.h"
#include "platform/text/Utf8.h"

namespace {

constexpr char32_t kUnassigned = 0;

struct IconvCloser {
    void operator()(void* handle) const { iconv_close(static_cast<iconv_t>(handle)); }
};

// The code page's upper half, read once from the C library's converter: the code point of every
// byte 0x80..0xFF, and the same pairs sorted by code point for the way back.
class Cp1251Table {
public:
    Cp1251Table() {
        iconv_t handle = iconv_open("UTF-32LE", "CP1251");
        if (handle == reinterpret_cast<iconv_t>(-1))
            throw Exception("Windows-1251 text conversion is not available: " +
                            SysErrorMessage(SystemErrorFromErrno(errno)));
        std::unique_ptr<void, IconvCloser> owner(handle);
        for (int byte = 0x80; byte <= 0xFF; ++byte) {
            const char32_t codePoint = Convert(handle, static_cast<char>(byte));
            upper_[byte - 0x80] = codePoint;
            if (codePoint != kUnassigned) reverse_.emplace_back(codePoint, static_cast<char>(byte));
        }
        std::sort(reverse_.begin(), reverse_.end());
    }

    char32_t ToCodePoint(unsigned char byte) const { return byte < 0x80 ? byte : upper_[byte - 0x80]; }

    // The byte of a code point, or "?" when the code page has none.
    char ToByte(char32_t codePoint) const {
        if (codePoint < 0x80) return static_cast<char>(codePoint);
        const auto found = std::lower_bound(reverse_.begin(), reverse_.end(), std::make_pair(codePoint, '\0'),
                                            [](const auto& a, const auto& b) { return a.first < b.first; });
        return found != reverse_.end() && found->first == codePoint ? found->second : '?';
    }

private:
    static char32_t Convert(iconv_t handle, char byte) {
        iconv(handle, nullptr, nullptr, nullptr, nullptr);
        char input[1] = {byte};
        unsigned char output[4] = {};
        char* in = input;
        char* out = reinterpret_cast<char*>(output);
        size_t inLeft = 1, outLeft = sizeof output;
        if (iconv(handle, &in, &inLeft, &out, &outLeft) == static_cast<size_t>(-1)) return kUnassigned;
        return output[0] | (output[1] << 8) | (output[2] << 16) | (static_cast<char32_t>(output[3]) << 24);
    }

    std::array<char32_t, 128> upper_{};
    std::vector<std::pair<char32_t, char>> reverse_;
};

const Cp1251Table& Table() {
    static const Cp1251Table table;
    return table;
}

}  // namespace

std::string Utf8ToCp1251(std::string_view text) {
    const Cp1251Table& table = Table();
    std::string result;
    result.reserve(text.size());
    for (size_t pos = 0; pos < text.size();) {
        const char32_t codePoint = utf8::Decode(text, pos);
        result += codePoint == utf8::kInvalid ? '?' : table.ToByte(codePoint);
    }
    return result;
}

std::string Cp1251ToUtf8(std::string_view text) {
    const Cp1251Table& table = Table();
    std::string result;
    result.reserve(text.size() * 2);
    for (char byte : text) {
        const char32_t codePoint = table.ToCodePoint(static_cast<unsigned char>(byte));
        if (codePoint == kUnassigned && byte != '\0')
            result += '?';
        else
            utf8::Append(result, codePoint);
    }
    return result;
}
