#include "platform/db/detail/FbApi.h"

#include <cstring>
#include <string>
#include <vector>

#include "platform/db/IBError.h"
#include "platform/db/detail/StatusCodes.h"
#include "platform/text/Cp1251.h"
#include "platform/text/Utf8.h"

namespace detail {

namespace {

bool IsValidUtf8(std::string_view text) {
    for (size_t pos = 0; pos < text.size();)
        if (utf8::Decode(text, pos) == utf8::kInvalid) return false;
    return true;
}

// The client's lines joined by CR LF, as every text of the system breaks its
// lines, without a break at the end.
std::string WithCrLf(std::string_view text) {
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.remove_suffix(1);
    std::string joined;
    for (char c : text) {
        if (c == '\r') continue;
        if (c == '\n') joined += '\r';
        joined += c;
    }
    return joined;
}

// `text` without a UTF-8 character cut at its end.
std::string_view WholeCharacters(std::string_view text) {
    std::size_t end = text.size();
    while (end > 0 && (static_cast<unsigned char>(text[end - 1]) & 0xC0) == 0x80) --end;
    if (end > 0 && static_cast<unsigned char>(text[end - 1]) >= 0xC0) --end;  // its lead byte
    // A lead byte whose character was whole keeps it.
    if (end < text.size() && IsValidUtf8(text.substr(end))) return text;
    return text.substr(0, end);
}

}  // namespace

void RaiseIBError(Firebird::IStatus* status) {
    // The client fills the buffer without a terminating zero when its text is longer (a
    // message that quotes a very long file or host name): the text is taken up to the size,
    // and a cut one says so.
    std::vector<char> buffer(4096);
    FbClient().Util()->formatStatus(buffer.data(), static_cast<unsigned>(buffer.size()), status);
    std::string_view formatted(buffer.data(), strnlen(buffer.data(), buffer.size()));
    const bool cut = formatted.size() == buffer.size();
    if (cut) formatted = WholeCharacters(formatted);
    std::string text = WithCrLf(formatted);
    // Server texts that quote data carry the connection's code page.
    if (!IsValidUtf8(text)) text = Cp1251ToUtf8(text);
    if (cut) text += "…";
    throw EIBError(std::move(text), StatusCodesOf(status->getErrors()));
}

TXpbBuilder::TXpbBuilder(unsigned kind) {
    TIBStatus status;
    builder_ = FbClient().Util()->getXpbBuilder(&status, kind, nullptr, 0);
}

}  // namespace detail
