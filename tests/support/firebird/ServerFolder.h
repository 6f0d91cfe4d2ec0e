#pragma once

#include <string>
#include <string_view>

#include "tests/support/firebird/FbServerSettings.h"

// A folder of a test's own in the test server's database folder, owned as that folder is, so
// that the server (the user firebird when the tests run as root) creates and opens databases in
// it; removed with what it holds at the end. Not thread-safe.
class TServerFolder {
public:
    // Makes "<dbDir>/<stem>-<pid>-<n>"; throws Exception with the system's reason when it cannot.
    TServerFolder(const TFbServerSettings& server, std::string_view stem);
    // Removes the folder; a failure is reported on stderr, never thrown.
    ~TServerFolder();
    TServerFolder(const TServerFolder&) = delete;
    TServerFolder& operator=(const TServerFolder&) = delete;

    const std::string& Path() const { return path_; }
    // The server's settings with this folder as the place for new databases.
    TFbServerSettings Server() const;

private:
    TFbServerSettings server_;
    std::string path_;
};
