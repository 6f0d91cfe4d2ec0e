/*
 * Turns four environment variables into the settings that every database test connects with, and
 * derives connection strings and new file names from them. Nothing here contacts the server.
 */
#include "tests/support/firebird/FbServerSettings.h"

#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <random>
#include <sstream>

#include "platform/sysutils/Exception.h"

namespace {

// Treats an empty variable like an unset one and appends its name to the list shared by all the
// calls.
std::string Variable(const char* name, std::string& missing) {
    const char* value = std::getenv(name);
    if (value == nullptr || *value == '\0') {
        missing += missing.empty() ? name : std::string(", ") + name;
        return {};
    }
    return value;
}

}  // namespace

TFbServerSettings TFbServerSettings::FromEnvironment() {
    std::string missing;
    TFbServerSettings settings{Variable("FB_TEST_HOST", missing), Variable("FB_TEST_PORT", missing),
                               Variable("FB_TEST_PASSWORD", missing), Variable("FB_TEST_DBDIR", missing)};
    // Checked only after all four reads, so one message names every gap, such as "FB_TEST_HOST,
    // FB_TEST_PORT".
    if (!missing.empty())
        throw Exception("The test Firebird server is not configured: " + missing +
                        " not set. Run scripts/test-firebird.sh start and read the env.sh it writes with "
                        "load_server_env of scripts/server-env.sh (scripts/test.sh does both).");
    while (settings.dbDir.size() > 1 && settings.dbDir.back() == '/') settings.dbDir.pop_back();
    return settings;
}

std::string TFbServerSettings::ConnectionString(const std::string& filePath) const {
    return host + "/" + port + ":" + filePath;
}

std::string TFbServerSettings::UniqueDatabasePath(std::string_view stem) const {
    static std::atomic<unsigned> counter{0};
    std::random_device random;
    std::ostringstream path;
    // The pid separates processes, the counter calls within one, and the random number later runs
    // that get the same pid.
    path << dbDir << '/' << stem << '-' << ::getpid() << '-' << ++counter << '-' << std::hex << random()
         << ".fdb";
    return path.str();
}
