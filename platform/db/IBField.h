#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/db/IBColumn.h"
#include "platform/db/IBDateTime.h"

// One field of the current row of a data set, read by value. A NULL field
// reads as 0, as the date-time 0 or as the empty text. A value that cannot be
// read as the type asked for throws Exception. Valid until the data set moves
// to another row or closes.
class TIBField {
public:
    TIBField(const TIBColumn& column, bool isNull, std::string_view value)
        : column_(&column), isNull_(isNull), value_(value) {}

    const std::string& FieldName() const noexcept { return column_->name; }
    bool IsNull() const noexcept { return isNull_; }

    // Integer types (scaled ones rounded), floating types rounded, booleans as 0 or 1.
    int32_t AsInteger() const;
    int64_t AsInt64() const;
    // Numeric types as a double.
    double AsFloat() const;
    // Timestamps, dates and times.
    TDateTime AsDateTime() const;
    // Texts in UTF-8 (a Windows-1251 text is converted); integers as decimal text.
    std::string AsString() const;

private:
    [[noreturn]] void CannotRead(const char* asWhat) const;
    template <typename T>
    T Raw(size_t offset = 0) const;

    const TIBColumn* column_;
    bool isNull_;
    std::string_view value_;
};
