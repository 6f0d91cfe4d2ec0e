#include "platform/db/detail/FbApi.h"

#include <string>
#include <vector>

#include "platform/db/IBError.h"
#include "platform/text/Cp1251.h"
#include "platform/text/Utf8.h"

namespace ibdetail {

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

// The first error code of the status vector (isc_...), 0 when there is none.
long FirstErrorCode(Firebird::IStatus* status) {
    const intptr_t* vector = status->getErrors();
    return vector[0] == isc_arg_gds ? static_cast<long>(vector[1]) : 0;
}

}  // namespace

void RaiseIBError(Firebird::IStatus* status) {
    std::vector<char> buffer(4096);
    FbClient().Util()->formatStatus(buffer.data(), static_cast<unsigned>(buffer.size()), status);
    std::string text = WithCrLf(buffer.data());
    // Server texts that quote data carry the connection's code page.
    if (!IsValidUtf8(text)) text = Cp1251ToUtf8(text);
    throw EIBError(std::move(text), FirstErrorCode(status));
}

TXpbBuilder::TXpbBuilder(unsigned kind) {
    TIBStatus status;
    builder_ = FbClient().Util()->getXpbBuilder(&status, kind, nullptr, 0);
}

}  // namespace ibdetail
