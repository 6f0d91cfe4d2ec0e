/*
 * Turns the text of a station list into targets. ReadStationList loads the file and hands it to
 * ParseStationList, which trims and filters the lines and gives each remaining one to
 * TStationLine. There TakeHost, TakePort and the check of the database run in that order over one
 * string_view, the first two cutting their part off its front. A line that does not fit ends the
 * whole parse with an Exception, to which ReadStationList adds the file's name.
 */
#include "app/console/StationTarget.h"

#include <fstream>
#include <sstream>

#include "platform/files/Utf8Path.h"
#include "platform/format/Format.h"
#include "platform/sysutils/Exception.h"

namespace {

constexpr int kDefaultStationPort = 3050;
constexpr int kHighestPort = 65535;
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
constexpr const char* kForm = "ожидается host[/port]:database";

// Strips "\r" as well: the file is read in binary mode, and a Windows line end would otherwise
// stay in the database's name.
std::string Trimmed(const std::string& text) {
    const auto first = text.find_first_not_of(" \t\r");
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}

bool IsAsciiLetter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// An IPv6 address as it stands between brackets: hexadecimal groups and colons (an IPv4 tail
// with dots allowed), then an optional zone ("%eth0").
bool LooksLikeIpv6(std::string_view address) {
    // "fe80::1%eth0" gives the groups "fe80::1"; without a "%", substr takes the whole address. A
    // "%" with nothing after it is refused at the end.
    const auto zone = address.find('%');
    const std::string_view groups = address.substr(0, zone);
    if (groups.find(':') == std::string_view::npos) return false;
    if (groups.find_first_not_of("0123456789abcdefABCDEF:.") != std::string_view::npos) return false;
    return zone == std::string_view::npos || zone + 1 < address.size();
}

// One line of the list, already trimmed, with its number for the messages.
class TStationLine {
public:
    TStationLine(const std::string& text, int number) : FText(text), FNumber(number) {}

    TStationTarget Parse() const {
        TStationTarget target;
        target.Line = FNumber;
        std::string_view rest = FText;
        target.Host = TakeHost(rest);
        target.Port = std::to_string(TakePort(rest));
        // Everything after this colon is the database, further colons included: "srv:C:\DB\X.GDB"
        // gives "C:\DB\X.GDB".
        if (rest.size() < 2 || rest.front() != ':') throw Refused(kForm);
        target.Database = std::string(rest.substr(1));
        return target;
    }

private:
    Exception Refused(const std::string& reason) const {
        return Exception(Format("Строка %d списка станций (\"%s\"): %s", {FNumber, FText, reason}));
    }

    // The host up to the port's "/" or the database's ":"; an IPv6 address up to its "]".
    std::string TakeHost(std::string_view& rest) const {
        std::size_t end = 0;
        // front() needs a line that is not empty, which ParseStationList ensures by skipping blank
        // ones.
        if (rest.front() == '[') {
            // In "[::1]/3050:/db" `end` is 4, so the check sees "::1"; the increment below then
            // keeps the closing bracket in the host.
            end = rest.find(']');
            if (end == std::string_view::npos || !LooksLikeIpv6(rest.substr(1, end - 1)))
                throw Refused("адрес IPv6 пишется в квадратных скобках, например [::1]/3050:database");
            ++end;
        } else {
            end = rest.find_first_of("/:");
            if (end == std::string_view::npos ||
                rest.substr(0, end).find_first_of(" \t[]") != std::string_view::npos)
                throw Refused(kForm);
        }
        const std::string host(rest.substr(0, end));
        rest.remove_prefix(end);
        // "C:\DB\X.GDB" is a database on no named server, not a server called "C".
        const bool driveLetter = host.size() == 1 && IsAsciiLetter(host[0]) && rest.size() > 1 &&
                                 (rest[1] == '\\' || rest[1] == '/');
        // ":/db" comes here with an empty host. A server named by one letter needs its port before
        // an absolute path: "c/3050:/db" passes, "c:/db" reads as a drive.
        if (host.empty() || driveLetter)
            throw Refused(std::string("не указан компьютер (сервер БД); ") + kForm);
        return host;
    }

    int TakePort(std::string_view& rest) const {
        if (rest.empty() || rest.front() != '/') return kDefaultStationPort;
        // In "/3051:/db" `colon` is 5, and substr(1, 4) gives "3051". Without a colon the port
        // takes all the rest, and Parse then refuses the line for its missing database.
        const auto colon = rest.find(':');
        const auto port =
            ParsePortNumber(rest.substr(1, colon == std::string_view::npos ? colon : colon - 1));
        if (!port) throw Refused("порт должен быть числом от 1 до 65535");
        rest.remove_prefix(colon == std::string_view::npos ? rest.size() : colon);
        return *port;
    }

    std::string FText;
    int FNumber;
};

}  // namespace

std::optional<int> ParsePortNumber(std::string_view text) {
    if (text.empty() || text.find_first_not_of("0123456789") != std::string_view::npos) return std::nullopt;
    int port = 0;
    for (const char digit : text) {
        port = port * 10 + (digit - '0');
        // Tested after each digit, so that a long number cannot overflow `port`: "99999999" stops
        // at its fifth digit.
        if (port > kHighestPort) return std::nullopt;
    }
    if (port < 1) return std::nullopt;
    return port;
}

std::vector<TStationTarget> ParseStationList(const std::string& text) {
    std::vector<TStationTarget> stations;
    std::istringstream lines(text.starts_with(kByteOrderMark) ? text.substr(kByteOrderMark.size()) : text);
    std::string line;
    // `number` counts blank and comment lines too, so that messages name the line's place in the
    // file.
    for (int number = 1; std::getline(lines, line); ++number) {
        line = Trimmed(line);
        if (line.empty() || line.front() == '#') continue;
        stations.push_back(TStationLine(line, number).Parse());
    }
    if (stations.empty()) throw Exception("В списке станций нет ни одной станции");
    return stations;
}

std::vector<TStationTarget> ReadStationList(const std::string& fileName) {
    std::ifstream file(Utf8Path(fileName), std::ios::binary);
    if (!file) throw Exception("Не удалось прочитать список станций " + fileName);
    std::ostringstream text;
    text << file.rdbuf();
    // An empty file does not fail here; ParseStationList refuses it as a list without stations.
    if (file.bad()) throw Exception("Не удалось прочитать список станций " + fileName);
    try {
        return ParseStationList(text.str());
    } catch (const Exception& failure) {
        throw Exception(fileName + ": " + failure.Message());
    }
}
