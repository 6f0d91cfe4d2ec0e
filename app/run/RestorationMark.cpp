#include "app/run/RestorationMark.h"

#include <algorithm>
#include <charconv>

#include "platform/sysutils/System.h"

namespace {

constexpr std::size_t kProcessNameLimit = 255;
constexpr std::size_t kComputerLimit = 64;

// Printable ASCII without the field separator; a text of another code page would reach the
// server in whatever the client makes of it.
std::string FieldText(std::string_view text, std::size_t limit) {
    std::string field(text.substr(0, limit));
    for (char& c : field)
        if (c < 0x20 || c > 0x7E || c == ';') c = '?';
    return field;
}

std::uint32_t ProcessIdOf(std::string_view text) {
    std::uint32_t id = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), id);
    return error == std::errc() && end == text.data() + text.size() ? id : 0;
}

}  // namespace

std::string RestorationProcessName(const TRestorationMark& mark) {
    std::string name(kRestorationMarkPrefix);
    name += " computer=" + FieldText(mark.Computer, kComputerLimit);
    name += "; pid=" + std::to_string(mark.ProcessId);
    name += "; program=";
    // The program's name comes last and takes what room is left.
    return name + FieldText(mark.Program, kProcessNameLimit - std::min(name.size(), kProcessNameLimit));
}

TRestorationMark OwnRestorationMark() {
    return {ComputerName(), GetCurrentProcessId(), ProgramFileName()};
}

std::optional<TRestorationMark> ReadRestorationMark(std::string_view processName) {
    if (!processName.starts_with(kRestorationMarkPrefix)) return std::nullopt;
    TRestorationMark mark;
    std::string_view rest = processName.substr(kRestorationMarkPrefix.size());
    while (!rest.empty()) {
        rest.remove_prefix(std::min(rest.find_first_not_of(' '), rest.size()));
        const std::size_t equals = rest.find('=');
        if (equals == std::string_view::npos) break;
        const std::string_view key = rest.substr(0, equals);
        rest.remove_prefix(equals + 1);
        // The program's name is the last field and may hold anything.
        const std::size_t end = key == "program" ? rest.size() : std::min(rest.find(';'), rest.size());
        const std::string_view value = rest.substr(0, end);
        rest.remove_prefix(std::min(end + 1, rest.size()));
        if (key == "computer")
            mark.Computer = value;
        else if (key == "pid")
            mark.ProcessId = ProcessIdOf(value);
        else if (key == "program")
            mark.Program = value;
    }
    return mark;
}
