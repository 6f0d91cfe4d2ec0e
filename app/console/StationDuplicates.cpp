#include "app/console/StationDuplicates.h"

#include <algorithm>

#include "platform/format/Format.h"
#include "platform/sysutils/Exception.h"
#include "platform/text/AnsiText.h"
#include "platform/text/AsciiCase.h"

namespace {

bool StartsWithDriveLetter(const std::string& path) {
    return path.size() >= 2 && AsciiLower(path[0]) >= 'a' && AsciiLower(path[0]) <= 'z' && path[1] == ':';
}

// A Windows path as its server compares it: letters of either case alike, "/" as "\".
std::string WindowsPathKey(const std::string& path) {
    std::string key = AnsiUpperCase(path);
    std::replace(key.begin(), key.end(), '/', '\\');
    return key;
}

bool SamePath(const std::string& a, const std::string& b) {
    if (StartsWithDriveLetter(a) && StartsWithDriveLetter(b)) return WindowsPathKey(a) == WindowsPathKey(b);
    return a == b;
}

bool ShareAnAddress(const std::vector<std::string>& a, const std::vector<std::string>& b) {
    return std::any_of(a.begin(), a.end(), [&b](const std::string& address) {
        return std::find(b.begin(), b.end(), address) != b.end();
    });
}

}  // namespace

TSameDatabase::TSameDatabase(THostResolver resolver) : FResolver(std::move(resolver)) {}

bool TSameDatabase::operator()(const TStationTarget& a, const TStationTarget& b) {
    // The cheap comparisons first: a host is resolved only for lines that could be the same.
    return ParsePortNumber(a.Port) == ParsePortNumber(b.Port) && SamePath(a.Database, b.Database) &&
           SameHost(a.Host, b.Host);
}

bool TSameDatabase::SameHost(const std::string& a, const std::string& b) {
    if (AsciiEqualsNoCase(a, b)) return true;
    return ShareAnAddress(Addresses(a), Addresses(b));
}

bool TSameDatabase::TNoCase::operator()(const std::string& a, const std::string& b) const {
    return AsciiLessNoCase(a, b);
}

const std::vector<std::string>& TSameDatabase::Addresses(const std::string& host) {
    auto known = FResolved.find(host);
    if (known == FResolved.end()) known = FResolved.emplace(host, FResolver(host)).first;
    return known->second;
}

void RefuseRepeatedStations(const std::vector<TStationTarget>& stations, THostResolver resolver) {
    TSameDatabase same(std::move(resolver));
    for (std::size_t i = 0; i < stations.size(); ++i) {
        for (std::size_t j = i + 1; j < stations.size(); ++j) {
            if (!same(stations[i], stations[j])) continue;
            throw Exception(
                Format("Строки %d и %d списка станций называют одну базу данных: %s и %s",
                       {stations[i].Line, stations[j].Line, stations[i].Name(), stations[j].Name()}));
        }
    }
}
