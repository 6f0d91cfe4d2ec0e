#pragma once

#include <filesystem>

#include "tests/support/firebird/FbServerSettings.h"

// A Firebird server of one test's own, for a test that stops and starts its
// server, which the shared test server must never be for the tests running
// beside it. Runs through scripts/firebird-server.sh in a fresh folder, with
// the shared server's password. Not thread-safe.
class TPrivateFirebirdServer {
public:
    // Starts the server; throws Exception with the script's output when it fails.
    TPrivateFirebirdServer();
    // Stops the server and removes its folder; failures go to stderr.
    ~TPrivateFirebirdServer();
    TPrivateFirebirdServer(const TPrivateFirebirdServer&) = delete;
    TPrivateFirebirdServer& operator=(const TPrivateFirebirdServer&) = delete;

    // Stops the server; its databases stay. Throws Exception when the script fails.
    void Stop();
    // Starts the stopped server again on the same port.
    void Start();

    const TFbServerSettings& Settings() const { return FSettings; }

private:
    void RunScript(const char* command, bool samePort);
    void ReadSettings();
    // Stops the server and removes its folder, reporting failures on stderr.
    void Discard() noexcept;

    std::filesystem::path FRoot;
    TFbServerSettings FSettings;
};
