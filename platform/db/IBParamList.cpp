/*
 * Keeps parameters as the lines they were given and splits them at the first "=" on each lookup.
 * Names match without regard to ASCII case; values are kept exactly, blanks included. When lines
 * share a name, Find returns the first, and SetValue and Value act on that one.
 */
#include "platform/db/IBParamList.h"

#include <algorithm>

#include "platform/text/AnsiText.h"
#include "platform/text/AsciiCase.h"

std::string TIBParamList::NameOf(std::string_view line) {
    return AsciiLower(Trim(line.substr(0, line.find('='))));
}

std::string TIBParamList::ValueOf(std::string_view line) {
    size_t equals = line.find('=');
    // Only the first "=" separates, so "a=b=c" has the value "b=c".
    return equals == std::string_view::npos ? std::string() : std::string(line.substr(equals + 1));
}

void TIBParamList::Add(std::string line) {
    lines_.push_back(std::move(line));
}

std::vector<std::string>::iterator TIBParamList::Find(std::string_view name) {
    std::string wanted = AsciiLower(name);
    return std::find_if(lines_.begin(), lines_.end(),
                        [&](const std::string& l) { return NameOf(l) == wanted; });
}

std::vector<std::string>::const_iterator TIBParamList::Find(std::string_view name) const {
    // The other overload only reads the lines, so both can share one search.
    return const_cast<TIBParamList*>(this)->Find(name);
}

void TIBParamList::SetValue(std::string_view name, std::string_view value) {
    auto line = Find(name);
    if (value.empty()) {
        if (line != lines_.end()) lines_.erase(line);
        return;
    }
    // A replaced line keeps its position but takes the caller's spelling of the name.
    std::string text = std::string(name) + "=" + std::string(value);
    if (line != lines_.end())
        *line = std::move(text);
    else
        lines_.push_back(std::move(text));
}

std::string TIBParamList::Value(std::string_view name) const {
    auto line = Find(name);
    return line == lines_.end() ? std::string() : ValueOf(*line);
}

bool TIBParamList::Contains(std::string_view name) const {
    return Find(name) != lines_.end();
}
