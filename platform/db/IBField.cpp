/*
 * Turns the stored bytes of one field into integers, doubles, date-times and text. Each reader
 * answers NULL first, then picks the machine type by the column's type, copies it out with Raw and
 * applies the column's scale. Types that a reader does not list end in CannotRead, which throws
 * with the column's name. AsInteger builds on AsInt64, which in turn uses AsFloat for floating
 * columns.
 */
#include "platform/db/IBField.h"

#include <cmath>
#include <cstring>
#include <limits>

#include "platform/sysutils/Exception.h"
#include "platform/text/Cp1251.h"

namespace {

// An exponent of zero or less gives 1. The largest power an int64_t holds is 10^18.
int64_t PowerOfTen(int exponent) {
    int64_t power = 1;
    while (exponent-- > 0) power *= 10;
    return power;
}

// A scaled integer rounded to a whole number, halves away from zero.
int64_t RoundScaled(int64_t value, int scale) {
    if (scale >= 0) return value * PowerOfTen(scale);
    int64_t divisor = PowerOfTen(-scale);
    int64_t quotient = value / divisor;
    int64_t remainder = value % divisor;
    // Division truncates toward zero, so -125 at scale -1 gives quotient -12 and remainder -5;
    // twice 5 reaches 10 and the result is -13. The sign comes from the value because the quotient
    // may be 0, as for -5, which becomes -1.
    if (2 * (remainder < 0 ? -remainder : remainder) >= divisor) quotient += value < 0 ? -1 : 1;
    return quotient;
}

// Exact decimal text with all places kept: 1200 at scale -2 gives "12.00".
std::string ScaledText(int64_t value, int scale) {
    if (scale >= 0) return std::to_string(value * PowerOfTen(scale));
    // Negated as unsigned, because the lowest int64_t has no positive counterpart.
    uint64_t magnitude = value < 0 ? 0 - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
    std::string digits = std::to_string(magnitude);
    auto places = static_cast<size_t>(-scale);
    // Leaves at least one digit before the point: 5 at scale -2 becomes "005", then "0.05".
    if (digits.size() <= places) digits.insert(0, places + 1 - digits.size(), '0');
    digits.insert(digits.size() - places, ".");
    return value < 0 ? "-" + digits : digits;
}

}  // namespace

template <typename T>
T TIBField::Raw(size_t offset) const {
    T value;
    // Copied rather than cast, since the view promises no alignment. The column's type must match
    // T: the length is not checked here.
    std::memcpy(&value, value_.data() + offset, sizeof value);
    return value;
}

void TIBField::CannotRead(const char* asWhat) const {
    throw Exception("Поле \"" + column_->name + "\" нельзя прочитать как " + asWhat);
}

int64_t TIBField::AsInt64() const {
    if (isNull_) return 0;
    switch (column_->type) {
        case TIBFieldType::Short:
            return RoundScaled(Raw<int16_t>(), column_->scale);
        case TIBFieldType::Long:
            return RoundScaled(Raw<int32_t>(), column_->scale);
        case TIBFieldType::Int64:
            return RoundScaled(Raw<int64_t>(), column_->scale);
        case TIBFieldType::Boolean:
            return Raw<uint8_t>() != 0;
        case TIBFieldType::Float:
        case TIBFieldType::Double: {
            double value = AsFloat();
            // Written as a negation so that NaN is refused too. The bound lies just below 2^63,
            // which keeps llround in range.
            if (!(std::fabs(value) < 9.2e18)) CannotRead("целое число");
            return std::llround(value);
        }
        default:
            CannotRead("целое число");
    }
}

int32_t TIBField::AsInteger() const {
    int64_t value = AsInt64();
    if (value < std::numeric_limits<int32_t>::min() || value > std::numeric_limits<int32_t>::max())
        CannotRead("32-битное целое число");
    return static_cast<int32_t>(value);
}

double TIBField::AsFloat() const {
    if (isNull_) return 0;
    switch (column_->type) {
        case TIBFieldType::Float:
            return Raw<float>();
        case TIBFieldType::Double:
            return Raw<double>();
        case TIBFieldType::Short:
            // The scale is negative for decimals, so 1234 at scale -2 is divided by 100 and gives
            // 12.34.
            return Raw<int16_t>() / std::pow(10.0, -column_->scale);
        case TIBFieldType::Long:
            return Raw<int32_t>() / std::pow(10.0, -column_->scale);
        case TIBFieldType::Int64:
            return static_cast<double>(Raw<int64_t>()) / std::pow(10.0, -column_->scale);
        default:
            CannotRead("число");
    }
}

TDateTime TIBField::AsDateTime() const {
    if (isNull_) return 0;
    switch (column_->type) {
        case TIBFieldType::Timestamp:
            // The day number fills the first four bytes and the time of day the next four.
            return IBTimestampToDateTime({Raw<int32_t>(), Raw<uint32_t>(4)});
        case TIBFieldType::Date:
            return IBTimestampToDateTime({Raw<int32_t>(), 0});
        case TIBFieldType::Time:
            return IBTimestampToDateTime({15018, Raw<uint32_t>()});
        default:
            CannotRead("дату и время");
    }
}

std::string TIBField::AsString() const {
    if (isNull_) return {};
    switch (column_->type) {
        case TIBFieldType::Text:
        case TIBFieldType::Varying:
            return column_->utf8Text ? std::string(value_) : Cp1251ToUtf8(value_);
        case TIBFieldType::Short:
        case TIBFieldType::Long:
        case TIBFieldType::Int64: {
            int64_t raw = column_->type == TIBFieldType::Short  ? Raw<int16_t>()
                          : column_->type == TIBFieldType::Long ? Raw<int32_t>()
                                                                : Raw<int64_t>();
            return ScaledText(raw, column_->scale);
        }
        default:
            CannotRead("текст");
    }
}
