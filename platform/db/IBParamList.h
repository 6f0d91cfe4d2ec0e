#pragma once

#include <string>
#include <string_view>
#include <vector>

// A parameter list of the database components: one "name" or "name=value"
// line per entry, as the connection and transaction parameters are given.
class TIBParamList {
public:
    // Appends one line ("read_committed", "user_name=SYSDBA").
    void Add(std::string line);
    // Sets the value of the entry "name"; an empty value removes the entry.
    void SetValue(std::string_view name, std::string_view value);
    // The value of the entry "name", empty when there is none.
    std::string Value(std::string_view name) const;
    // True when an entry of that name exists (with or without a value).
    bool Contains(std::string_view name) const;
    void Clear() { lines_.clear(); }

    const std::vector<std::string>& Lines() const noexcept { return lines_; }

    // The name part of a line, in lower case ("User_Name=x" gives "user_name").
    static std::string NameOf(std::string_view line);
    // The value part of a line, empty when it has none.
    static std::string ValueOf(std::string_view line);

private:
    std::vector<std::string>::iterator Find(std::string_view name);
    std::vector<std::string>::const_iterator Find(std::string_view name) const;

    std::vector<std::string> lines_;
};
