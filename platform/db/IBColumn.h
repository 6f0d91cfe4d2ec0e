#pragma once

#include <cstdint>
#include <string>

// The kind of a result column as the data set stores it.
enum class TIBFieldType : uint8_t {
    Short,
    Long,
    Int64,
    Float,
    Double,
    Timestamp,
    Date,
    Time,
    Text,
    Varying,
    Boolean,
    Blob
};

// One column of a result: its name and type, where the client puts it in a
// fetched message, and where the data set keeps it in a stored row.
struct TIBColumn {
    std::string name;    // the column's alias, as FieldByName finds it
    unsigned index = 0;  // position in the result, from 0
    TIBFieldType type = TIBFieldType::Long;
    int scale = 0;          // decimal places of an integer type, as a negative power of ten
    unsigned length = 0;    // bytes of the value; for Varying the most bytes it can hold
    bool utf8Text = false;  // a text column in UTF-8; other texts are Windows-1251
    unsigned messageOffset = 0;
    unsigned nullOffset = 0;  // of the 16-bit NULL flag in the message
    unsigned storedOffset =
        0;  // fixed types: offset in a stored row; Varying: its index among the varying columns
};
