#pragma once

#include <cstdint>
#include <vector>

#include "platform/db/IBParam.h"
#include "platform/db/detail/FbApi.h"

namespace detail {

// The client objects behind one data set.
struct TDataSetHandles {
    TFbRef<Firebird::IStatement> statement;
    TFbRef<Firebird::IMessageMetadata> input;   // as the server described the parameters
    TFbRef<Firebird::IMessageMetadata> output;  // null for a statement without result columns
    TFbRef<Firebird::IResultSet> cursor;
    std::vector<int64_t> outputBuffer;  // one fetched row; 8-byte aligned
};

// An input message: the parameters' metadata with the types of the values
// set, and the buffer holding the values.
struct TInputMessage {
    TFbRef<Firebird::IMessageMetadata> metadata;
    std::vector<int64_t> buffer;

    unsigned char* Bytes() { return reinterpret_cast<unsigned char*>(buffer.data()); }
};

// Builds the input message for the values of `params`, one per "?" through
// `positionParams`. A parameter set to a value is sent as that value's type
// (scale 0); a NULL one keeps the server's type.
TInputMessage BuildInputMessage(Firebird::IMessageMetadata* serverInput, const std::vector<TIBParam>& params,
                                const std::vector<size_t>& positionParams);

}  // namespace detail
