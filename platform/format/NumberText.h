#pragma once

#include <cstdint>
#include <string>

// Number-to-text conversions behind Format's directives. All of them ignore the C library's locale
// and append to out.
namespace number_text {

// Decimal digits of value, at least minDigits of them, with a "-" in front when negative.
void AppendSigned(std::string& out, int64_t value, int minDigits);
void AppendUnsigned(std::string& out, uint64_t value, int minDigits, int base);

// Fixed point with the given decimals; thousandSeparator 0 writes none.
void AppendFixed(std::string& out, double value, int decimals, char decimalSeparator, char thousandSeparator);

// Scientific with the given significant digits and an exponent of at least three digits: 1.50E+003.
void AppendScientific(std::string& out, double value, int digits, char decimalSeparator);

// The shorter of fixed and scientific with at most the given significant digits: 1.5, 1E20.
void AppendGeneral(std::string& out, double value, int digits, char decimalSeparator);

}  // namespace number_text
