/*
 * Finds two lines of a station list that reach one database. RefuseRepeatedStations has
 * ResolveAhead fill FResolved with concurrent lookups, then tests the pairs through operator(),
 * whose SameHost reads that cache and calls the resolver only for a host not yet in it. FResolved
 * has no lock, so one TSameDatabase must not be used by several threads at once.
 */
#include "app/console/StationDuplicates.h"

#include <algorithm>
#include <future>

#include "platform/format/Format.h"
#include "platform/sysutils/Exception.h"
#include "platform/text/AnsiText.h"
#include "platform/text/AsciiCase.h"

namespace {

// Lookups that wait for the name service at the same time, at most.
constexpr std::size_t kLookupsAtOnce = 16;

bool StartsWithDriveLetter(const std::string& path) {
    return path.size() >= 2 && AsciiLower(path[0]) >= 'a' && AsciiLower(path[0]) <= 'z' && path[1] == ':';
}

// A Windows path as its server compares it: letters of either case alike, "/" as "\".
std::string WindowsPathKey(const std::string& path) {
    std::string key = AnsiUpperCase(path);
    std::replace(key.begin(), key.end(), '/', '\\');
    return key;
}

// "C:\DB" and "c:/db" are one path, "/db/x" and "/DB/x" are two; a drive path against any other is
// compared exactly.
bool SamePath(const std::string& a, const std::string& b) {
    if (StartsWithDriveLetter(a) && StartsWithDriveLetter(b)) return WindowsPathKey(a) == WindowsPathKey(b);
    return a == b;
}

// Ports are compared as numbers, so "3050" and "03050" match.
bool SamePortAndPath(const TStationTarget& a, const TStationTarget& b) {
    return ParsePortNumber(a.Port) == ParsePortNumber(b.Port) && SamePath(a.Database, b.Database);
}

// An empty list on either side gives false, so a host that did not resolve matches by name or not
// at all.
bool ShareAnAddress(const std::vector<std::string>& a, const std::vector<std::string>& b) {
    return std::any_of(a.begin(), a.end(), [&b](const std::string& address) {
        return std::find(b.begin(), b.end(), address) != b.end();
    });
}

}  // namespace

TSameDatabase::TSameDatabase(THostResolver resolver) : FResolver(std::move(resolver)) {}

void TSameDatabase::ResolveAhead(const std::vector<TStationTarget>& stations) {
    std::vector<std::string> hosts;
    for (std::size_t i = 0; i < stations.size(); ++i) {
        for (std::size_t j = i + 1; j < stations.size(); ++j) {
            if (AsciiEqualsNoCase(stations[i].Host, stations[j].Host) ||
                !SamePortAndPath(stations[i], stations[j]))
                continue;
            for (const std::string& host : {stations[i].Host, stations[j].Host}) {
                if (!FResolved.contains(host)) {
                    // The placeholder keeps a host that occurs in several pairs from being queued
                    // twice; the map ignores case, so "DB1" and "db1" share one lookup.
                    FResolved.emplace(host, std::vector<std::string>());
                    hosts.push_back(host);
                }
            }
        }
    }
    // 40 hosts run as batches of 16, 16 and 8, each batch waiting for its slowest lookup.
    for (std::size_t first = 0; first < hosts.size(); first += kLookupsAtOnce) {
        const std::size_t end = std::min(hosts.size(), first + kLookupsAtOnce);
        std::vector<std::future<std::vector<std::string>>> lookups;
        for (std::size_t i = first; i < end; ++i)
            lookups.push_back(std::async(std::launch::async, FResolver, hosts[i]));
        // The lookups only return their results, and this thread alone writes the map; get()
        // rethrows what a lookup threw.
        for (std::size_t i = first; i < end; ++i) FResolved[hosts[i]] = lookups[i - first].get();
    }
}

bool TSameDatabase::operator()(const TStationTarget& a, const TStationTarget& b) {
    // The cheap comparisons first: a host is resolved only for lines that could be the same.
    return SamePortAndPath(a, b) && SameHost(a.Host, b.Host);
}

bool TSameDatabase::SameHost(const std::string& a, const std::string& b) {
    if (AsciiEqualsNoCase(a, b)) return true;
    return ShareAnAddress(Addresses(a), Addresses(b));
}

bool TSameDatabase::TNoCase::operator()(const std::string& a, const std::string& b) const {
    return AsciiLessNoCase(a, b);
}

// The reference stays valid while further hosts are added, as std::map does not move its elements;
// SameHost holds two of them at once.
const std::vector<std::string>& TSameDatabase::Addresses(const std::string& host) {
    auto known = FResolved.find(host);
    if (known == FResolved.end()) known = FResolved.emplace(host, FResolver(host)).first;
    return known->second;
}

void RefuseRepeatedStations(const std::vector<TStationTarget>& stations, THostResolver resolver) {
    TSameDatabase same(std::move(resolver));
    same.ResolveAhead(stations);
    for (std::size_t i = 0; i < stations.size(); ++i) {
        for (std::size_t j = i + 1; j < stations.size(); ++j) {
            if (!same(stations[i], stations[j])) continue;
            throw Exception(
                Format("Строки %d и %d списка станций называют одну базу данных: %s и %s",
                       {stations[i].Line, stations[j].Line, stations[i].Name(), stations[j].Name()}));
        }
    }
}
