#pragma once

#include <cstdint>
#include <string>

#include "platform/db/IBDateTime.h"

// One named parameter of a statement. Its value goes to every place where
// the name stands. A parameter that was never set is sent as NULL.
class TIBParam {
public:
    // What the parameter is sent as.
    enum class TKind : uint8_t { Null, Integer, Float, Timestamp };

    explicit TIBParam(std::string name) : name_(std::move(name)) {}

    const std::string& Name() const noexcept { return name_; }

    // A 32-bit signed integer.
    void SetAsInteger(int32_t value) noexcept {
        kind_ = TKind::Integer;
        integer_ = value;
    }
    // A 32-bit IEEE float.
    void SetAsFloat(float value) noexcept {
        kind_ = TKind::Float;
        float_ = value;
    }
    // A timestamp to the whole second: the fraction of the second is dropped.
    void SetAsDateTime(TDateTime value) noexcept {
        kind_ = TKind::Timestamp;
        timestamp_ = DateTimeToIBTimestampSeconds(value);
    }
    // NULL (the server's own type for the place is kept).
    void Clear() noexcept { kind_ = TKind::Null; }

    bool IsNull() const noexcept { return kind_ == TKind::Null; }
    TKind Kind() const noexcept { return kind_; }
    int32_t Integer() const noexcept { return integer_; }
    float Float() const noexcept { return float_; }
    TIBTimestamp Timestamp() const noexcept { return timestamp_; }

private:
    std::string name_;
    TKind kind_ = TKind::Null;
    int32_t integer_ = 0;
    float float_ = 0;
    TIBTimestamp timestamp_;
};
