#pragma once

#include <vector>

#include "platform/db/IBColumn.h"
#include "platform/db/detail/FbApi.h"

namespace detail {

// The result columns a statement's output metadata describes, with their
// places in a fetched message. Throws Exception for a type the data set
// cannot hold.
std::vector<TIBColumn> ReadResultColumns(Firebird::IMessageMetadata* output);

}  // namespace detail
