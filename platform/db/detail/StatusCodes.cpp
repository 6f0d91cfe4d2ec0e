#include "platform/db/detail/StatusCodes.h"

#include <ibase.h>

namespace detail {

std::vector<TIBStatusCode> StatusCodesOf(const std::intptr_t* vector) {
    std::vector<TIBStatusCode> codes;
    using TKind = TIBStatusCode::TKind;
    while (*vector != isc_arg_end) {
        const std::intptr_t kind = vector[0];
        const long value = static_cast<long>(vector[1]);
        switch (kind) {
            case isc_arg_gds:
                codes.push_back({TKind::Error, value});
                break;
            case isc_arg_unix:
                codes.push_back({TKind::Unix, value});
                break;
            case isc_arg_win32:
                codes.push_back({TKind::Windows, value});
                break;
            case isc_arg_cstring:  // a length, then the text
                vector += 3;
                continue;
            default:  // texts, numbers, SQLSTATE and the codes of other systems: one value each
                break;
        }
        vector += 2;
    }
    return codes;
}

}  // namespace detail
