#pragma once

#include "platform/db/IBParamList.h"
#include "platform/db/detail/FbApi.h"

namespace detail {

// Fills the parameter block of a connection: the dialect, the time to wait for the server's
// answer (none for 0), that the file name is UTF-8, and the parameter list. Throws Exception for
// a parameter the components do not know or a number that is none.
void BuildDpb(TXpbBuilder& dpb, int dialect, int connectTimeout, const TIBParamList& params);

}  // namespace detail
