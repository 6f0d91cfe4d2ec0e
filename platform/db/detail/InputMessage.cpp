/*
 * Turns the values set on a data set's parameters into the message sent to the server. The first
 * pass over the "?" positions gives each non-NULL position the type of its value; the finished
 * metadata then yields the message size and offsets, and the second pass writes null flags and
 * values at them. The order matters, since a changed type or length can move the fields after it.
 */
#include <cstring>

#include "platform/db/detail/DataSetHandles.h"

namespace detail {

namespace {

using TKind = TIBParam::TKind;

// The server type and byte length of a parameter's value.
void TypeOf(TKind kind, unsigned& type, unsigned& length) {
    switch (kind) {
        case TKind::Integer:
            type = SQL_LONG, length = sizeof(int32_t);
            break;
        case TKind::Float:
            type = SQL_FLOAT, length = sizeof(float);
            break;
        case TKind::Timestamp:
            type = SQL_TIMESTAMP, length = sizeof(ISC_TIMESTAMP);
            break;
        case TKind::Null:
            break;
    }
}

// Copies with memcpy, so `at` need not be aligned for the value's type. A NULL writes nothing,
// leaving the field's bytes as they were.
void WriteValue(const TIBParam& param, unsigned char* at) {
    switch (param.Kind()) {
        case TKind::Integer: {
            int32_t value = param.Integer();
            std::memcpy(at, &value, sizeof value);
            break;
        }
        case TKind::Float: {
            float value = param.Float();
            std::memcpy(at, &value, sizeof value);
            break;
        }
        case TKind::Timestamp: {
            ISC_TIMESTAMP value{param.Timestamp().date, param.Timestamp().time};
            std::memcpy(at, &value, sizeof value);
            break;
        }
        case TKind::Null:
            break;
    }
}

}  // namespace

TInputMessage BuildInputMessage(Firebird::IMessageMetadata* serverInput, const std::vector<TIBParam>& params,
                                const std::vector<size_t>& positionParams) {
    TIBStatus status;
    TInputMessage message;
    TFbRef<Firebird::IMetadataBuilder> builder(serverInput->getBuilder(&status));
    // Several positions may name the same parameter; its value is then written once for each. An
    // index must lie within `params`, as nothing checks it here.
    for (unsigned i = 0; i < positionParams.size(); ++i) {
        const TIBParam& param = params[positionParams[i]];
        if (param.IsNull()) continue;
        unsigned type = 0;
        unsigned length = 0;
        TypeOf(param.Kind(), type, length);
        // The builder keeps the old length when only the type changes.
        builder->setType(&status, i, type);
        builder->setLength(&status, i, length);
        builder->setScale(&status, i, 0);
    }
    message.metadata.Reset(builder->getMetadata(&status));
    unsigned length = message.metadata->getMessageLength(&status);
    // Rounded up to whole 8-byte elements: a length of 13 gives (13 + 7) / 8 = 2 elements, 16
    // bytes. The zero fill also covers the value fields of NULL parameters.
    message.buffer.assign((length + sizeof(int64_t) - 1) / sizeof(int64_t), 0);
    for (unsigned i = 0; i < positionParams.size(); ++i) {
        const TIBParam& param = params[positionParams[i]];
        int16_t nullFlag = param.IsNull() ? -1 : 0;
        std::memcpy(message.Bytes() + message.metadata->getNullOffset(&status, i), &nullFlag,
                    sizeof nullFlag);
        WriteValue(param, message.Bytes() + message.metadata->getOffset(&status, i));
    }
    return message;
}

}  // namespace detail
