#include "app/console/StationTarget.h"

#include <fstream>
#include <sstream>

#include "platform/format/Format.h"
#include "platform/sysutils/Exception.h"

namespace {

constexpr const char* kDefaultStationPort = "3050";

std::string Trimmed(const std::string& text) {
    const auto first = text.find_first_not_of(" \t\r");
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}

bool AllDigits(const std::string& text) {
    return !text.empty() && text.find_first_not_of("0123456789") == std::string::npos;
}

// The host part ends at the first ":"; a database path may hold more of them ("C:\...").
TStationTarget ParseStation(const std::string& line, int number) {
    const auto colon = line.find(':');
    const auto bad = [&] {
        return Exception(
            Format("Строка %d списка станций: ожидается host[/port]:database, а не \"%s\"", {number, line}));
    };
    if (colon == std::string::npos || colon == 0 || colon + 1 == line.size()) throw bad();
    TStationTarget target{line.substr(0, colon), kDefaultStationPort, line.substr(colon + 1)};
    if (const auto slash = target.Host.find('/'); slash != std::string::npos) {
        target.Port = target.Host.substr(slash + 1);
        target.Host.erase(slash);
        if (target.Host.empty() || !AllDigits(target.Port)) throw bad();
    }
    return target;
}

}  // namespace

std::vector<TStationTarget> ParseStationList(const std::string& text) {
    std::vector<TStationTarget> stations;
    std::istringstream lines(text);
    std::string line;
    for (int number = 1; std::getline(lines, line); ++number) {
        line = Trimmed(line);
        if (line.empty() || line.front() == '#') continue;
        stations.push_back(ParseStation(line, number));
    }
    return stations;
}

std::vector<TStationTarget> ReadStationList(const std::string& fileName) {
    std::ifstream file(fileName, std::ios::binary);
    if (!file) throw Exception("Не удалось прочитать список станций " + fileName);
    std::ostringstream text;
    text << file.rdbuf();
    return ParseStationList(text.str());
}
