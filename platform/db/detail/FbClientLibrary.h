#pragma once

#include <string>

namespace Firebird {
class IMaster;
class IUtil;
class IProvider;
}  // namespace Firebird

namespace detail {

// The Firebird client library, opened with dlopen. The process-wide instance
// is loaded at the first connect, so a machine without the library still
// starts the program and learns of the missing library only when it connects.
class TFbClientLibrary {
public:
    // The client library of Firebird 3, as Debian installs it.
    static constexpr const char* DefaultFileName = "libfbclient.so.2";

    // Loads the library; throws Exception naming the library when it is
    // missing or lacks its entry point.
    explicit TFbClientLibrary(const std::string& fileName);
    // The library stays loaded: the client runs threads of its own that must
    // not lose their code under them.
    ~TFbClientLibrary() = default;

    TFbClientLibrary(const TFbClientLibrary&) = delete;
    TFbClientLibrary& operator=(const TFbClientLibrary&) = delete;

    Firebird::IMaster* Master() const noexcept { return master_; }
    Firebird::IUtil* Util() const noexcept { return util_; }
    // The provider that routes attachments (remote and embedded).
    Firebird::IProvider* Dispatcher() const noexcept { return dispatcher_; }

private:
    Firebird::IMaster* master_ = nullptr;
    Firebird::IUtil* util_ = nullptr;
    Firebird::IProvider* dispatcher_ = nullptr;
};

// The process-wide client library, loaded on the first call; a failed load
// throws and is tried again on the next call. Thread-safe.
const TFbClientLibrary& FbClient();

}  // namespace detail
