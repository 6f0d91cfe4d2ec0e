#include "tests/support/firebird/PrivateFirebirdServer.h"

#include <unistd.h>

#include <atomic>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/sysutils/Exception.h"
#include "tests/support/firebird/FirebirdTool.h"

namespace {

std::filesystem::path FreshRoot() {
    static std::atomic<unsigned> counter{0};
    return std::filesystem::temp_directory_path() /
           ("raruduz-firebird-" + std::to_string(::getpid()) + "-" + std::to_string(++counter));
}

}  // namespace

TPrivateFirebirdServer::TPrivateFirebirdServer() : FRoot(FreshRoot()) {
    // The shared server's password, so that a test's secret stays where the test run put it.
    FSettings.password = TFbServerSettings::FromEnvironment().password;
    FSettings.host = "127.0.0.1";
    try {
        RunScript("start", false);
        ReadSettings();
    } catch (...) {
        Discard();
        throw;
    }
}

TPrivateFirebirdServer::~TPrivateFirebirdServer() {
    Discard();
}

void TPrivateFirebirdServer::Discard() noexcept {
    try {
        // Stops the server and removes its folders: as root, the instance folder in /var/tmp too.
        RunScript("remove", false);
    } catch (const std::exception& failure) {
        std::cerr << failure.what() << '\n';
    }
    std::error_code error;
    std::filesystem::remove_all(FRoot, error);
    if (error) std::cerr << "Cannot remove " << FRoot << ": " << error.message() << '\n';
}

void TPrivateFirebirdServer::Stop() {
    RunScript("stop", false);
}

void TPrivateFirebirdServer::Start() {
    RunScript("start", true);
}

void TPrivateFirebirdServer::RunScript(const char* command, bool samePort) {
    std::vector<std::string> arguments{command, FRoot.string()};
    if (samePort) arguments.insert(arguments.end(), {"--port", FSettings.port});
    const TToolResult result =
        RunProgram(FIREBIRD_SERVER_SCRIPT, arguments, "", {"FB_SERVER_PASSWORD=" + FSettings.password});
    if (result.exitCode != 0)
        throw Exception(std::string("firebird-server.sh ") + command + " " + FRoot.string() + " failed:\n" +
                        result.output);
}

// The port the script chose and the database folder, as its env.sh sets them: read as data, never run.
void TPrivateFirebirdServer::ReadSettings() {
    const TToolResult result = RunProgram(
        "bash",
        {"-c", R"(source "$1" && load_server_env "$2" && printf '%s\n%s\n' "$FB_TEST_PORT" "$FB_TEST_DBDIR")",
         "-", SERVER_ENV_SCRIPT, (FRoot / "env.sh").string()},
        "", {});
    std::istringstream lines(result.output);
    std::getline(lines, FSettings.port);
    std::getline(lines, FSettings.dbDir);
    if (result.exitCode != 0 || FSettings.port.empty() || FSettings.dbDir.empty())
        throw Exception("Cannot read " + (FRoot / "env.sh").string() + ":\n" + result.output);
}
