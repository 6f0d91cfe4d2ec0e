#pragma once

#include <firebird/Interface.h>

#include <string>

namespace detail {

// The entry point every client library of Firebird 3 and later exports; older clients lack it.
using TMasterEntry = decltype(&Firebird::fb_get_master_interface);

// A client library the system has loaded for good, and the file it came from.
struct TLoadedClientLibrary {
    TMasterEntry Entry = nullptr;
    std::string FileName;
};

// Loads the client library `fileName` the system's way and finds its entry point; the library stays
// loaded. Throws Exception, in Russian, naming the file and saying what to install when it is
// missing, of the wrong kind, or too old to have the entry point. One file per system (posix/, win/).
TLoadedClientLibrary LoadClientLibrary(const std::string& fileName);

// The Firebird client library, loaded by the system's loader. The process-wide instance is loaded
// at the first connect, so a machine without the library still starts the program and learns of
// the missing library only when it connects.
class TFbClientLibrary {
public:
    // The client library of Firebird 3 and later: Debian's libfbclient.so.2 on Linux; on Windows
    // fbclient.dll, looked for by full names only (see win/FbClientLibrary.cpp).
    static const char* const DefaultFileName;

    // Loads the library (LoadClientLibrary) and takes its interfaces; throws Exception naming the
    // library when it cannot.
    explicit TFbClientLibrary(const std::string& fileName);
    // The library stays loaded: the client runs threads of its own that must
    // not lose their code under them.
    ~TFbClientLibrary() = default;

    TFbClientLibrary(const TFbClientLibrary&) = delete;
    TFbClientLibrary& operator=(const TFbClientLibrary&) = delete;

    // The file the library was loaded from.
    const std::string& FileName() const noexcept { return fileName_; }
    Firebird::IMaster* Master() const noexcept { return master_; }
    Firebird::IUtil* Util() const noexcept { return util_; }
    // The provider that routes attachments (remote and embedded).
    Firebird::IProvider* Dispatcher() const noexcept { return dispatcher_; }

private:
    explicit TFbClientLibrary(TLoadedClientLibrary loaded);

    std::string fileName_;
    Firebird::IMaster* master_ = nullptr;
    Firebird::IUtil* util_ = nullptr;
    Firebird::IProvider* dispatcher_ = nullptr;
};

// The process-wide client library, loaded on the first call; a failed load
// throws and is tried again on the next call. Thread-safe.
const TFbClientLibrary& FbClient();

}  // namespace detail
