#pragma once

#include <cstdint>
#include <vector>

#include "platform/db/IBError.h"

namespace detail {

// The codes of a client status vector (isc_arg_gds items and the system error codes that follow
// them), in their order; its texts, numbers and SQLSTATE are left out. `vector` ends with
// isc_arg_end, as the client returns it.
std::vector<TIBStatusCode> StatusCodesOf(const std::intptr_t* vector);

}  // namespace detail
