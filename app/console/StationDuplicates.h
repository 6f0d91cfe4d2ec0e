#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "app/console/StationTarget.h"

// Resolves a host to its numeric addresses; empty when it does not resolve (HostAddresses).
using THostResolver = std::function<std::vector<std::string>(const std::string& host)>;

// Whether two lines of a list name the same database: their hosts are equal without regard to
// case or resolve to a common address, their ports are the same number, and their database paths
// are equal, without regard to case and with "\" and "/" alike when the path starts with a drive
// letter ("C:"), exactly otherwise. A host that does not resolve is compared by its name alone.
class TSameDatabase {
public:
    explicit TSameDatabase(THostResolver resolver);

    // Resolves at the same time every host of `stations` that only its host could tell from
    // another line, so that a slow name service makes a long list wait once, not once a host.
    void ResolveAhead(const std::vector<TStationTarget>& stations);

    bool operator()(const TStationTarget& a, const TStationTarget& b);

private:
    bool SameHost(const std::string& a, const std::string& b);
    const std::vector<std::string>& Addresses(const std::string& host);

    struct TNoCase {
        bool operator()(const std::string& a, const std::string& b) const;
    };
    THostResolver FResolver;
    std::map<std::string, std::vector<std::string>, TNoCase> FResolved;  // each host resolved once
};

// Throws Exception naming both lines when two stations of a list name the same database, so that
// nothing connects; the hosts are resolved with `resolver` only where the ports and paths match.
void RefuseRepeatedStations(const std::vector<TStationTarget>& stations, THostResolver resolver);
