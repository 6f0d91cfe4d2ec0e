/*
 * Converts the text, integer or Boolean held by a TProgressValue to the type asked for. A value
 * already of that type is returned as it is, and text goes through ParseInteger, where failure
 * ends in an Exception quoting the original text.
 */
#include <charconv>

#include "platform/text/AnsiText.h"
#include "progress/ProgressViewer.h"

namespace {

bool ParseInteger(const std::string& text, std::int64_t& number) {
    const std::string trimmed = Trim(text);
    const char* begin = trimmed.data();
    const char* end = begin + trimmed.size();
    // from_chars does not accept a leading plus, so it is skipped here.
    if (begin != end && *begin == '+') {
        ++begin;
        // from_chars reads a "-" of its own, which must not follow the "+": "+-5" is no number.
        if (begin != end && *begin == '-') return false;
    }
    auto [stop, error] = std::from_chars(begin, end, number);
    // All the text must be used: " +7 " gives 7, while "12a", an empty text and a number beyond 64
    // bits fail. Use `number` only after true, since "12a" has already stored 12.
    return error == std::errc() && stop == end && begin != end;
}

}  // namespace

std::string TProgressValue::AsText() const {
    if (auto* text = std::get_if<std::string>(&value_)) return *text;
    if (auto* number = std::get_if<std::int64_t>(&value_)) return std::to_string(*number);
    return std::get<bool>(value_) ? "True" : "False";
}

std::int64_t TProgressValue::AsInteger() const {
    if (auto* number = std::get_if<std::int64_t>(&value_)) return *number;
    if (auto* flag = std::get_if<bool>(&value_)) return *flag ? 1 : 0;
    std::int64_t number = 0;
    const std::string& text = std::get<std::string>(value_);
    if (!ParseInteger(text, number)) throw Exception("Значение \"" + text + "\" не является целым числом");
    return number;
}

bool TProgressValue::AsBoolean() const {
    if (auto* flag = std::get_if<bool>(&value_)) return *flag;
    if (auto* number = std::get_if<std::int64_t>(&value_)) return *number != 0;
    const std::string& text = std::get<std::string>(value_);
    const std::string word = AnsiLowerCase(Trim(text));
    if (word == "true") return true;
    if (word == "false") return false;
    std::int64_t number = 0;
    // Numbers in text count too: "2" is true and "0" is false, while "yes" reaches the throw.
    if (ParseInteger(text, number)) return number != 0;
    throw Exception("Значение \"" + text + "\" не является логическим");
}
