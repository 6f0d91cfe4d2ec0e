#include "platform/mutex/NamedMutex.h"

#include <algorithm>
#include <iterator>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/sysutils/win/UniqueHandle.h"
#include "platform/sysutils/win/WideText.h"
#include "platform/sysutils/win/WinApi.h"

// The system's own mutex object. The system counts the levels of the thread that owns it; the handle
// also notes which levels were taken through it, so that Release gives back only those and the
// destructor gives back what the calling thread still holds through it, as on Linux (closing the
// handle alone would leave the levels held until the thread ends).
struct TNamedMutex::TImpl {
    std::string objectName;
    TUniqueHandle mutex;
    std::mutex guard;                     // guards the list below, never held while waiting
    std::vector<std::thread::id> levels;  // one entry per level taken through this handle
};

namespace {

// Security attributes whose descriptor has no access list at all: processes of every account and
// every logon session may open and use the mutex.
class TOpenToEveryone {
public:
    // False, with the system's error code, when the descriptor cannot be set up.
    bool Prepare(int& errorCode) {
        if (!InitializeSecurityDescriptor(&descriptor_, SECURITY_DESCRIPTOR_REVISION) ||
            !SetSecurityDescriptorDacl(&descriptor_, TRUE, nullptr, FALSE)) {
            errorCode = winapi::LastError();
            return false;
        }
        attributes_.nLength = sizeof attributes_;
        attributes_.lpSecurityDescriptor = &descriptor_;
        attributes_.bInheritHandle = FALSE;
        return true;
    }
    SECURITY_ATTRIBUTES* Attributes() { return &attributes_; }

private:
    SECURITY_DESCRIPTOR descriptor_{};
    SECURITY_ATTRIBUTES attributes_{};
};

TWaitResult WaitResultOf(DWORD result) {
    switch (result) {
        case WAIT_OBJECT_0:
            return TWaitResult::wrSignaled;
        case WAIT_ABANDONED:
            return TWaitResult::wrAbandoned;
        case WAIT_TIMEOUT:
            return TWaitResult::wrTimeout;
        default:
            return TWaitResult::wrError;
    }
}

}  // namespace

std::unique_ptr<TNamedMutex> TNamedMutex::Create(std::string_view name, int& errorCode) {
    TOpenToEveryone security;
    if (!security.Prepare(errorCode)) return nullptr;
    auto impl = std::make_unique<TImpl>();
    impl->objectName = NamedMutexObjectName(name);
    // An existing mutex of that name (another logger's) is opened as it is.
    impl->mutex.Reset(CreateMutexW(security.Attributes(), FALSE, Utf8ToWide(impl->objectName).c_str()));
    if (!impl->mutex.Valid()) {
        errorCode = winapi::LastError();
        return nullptr;
    }
    return std::unique_ptr<TNamedMutex>(new TNamedMutex(std::move(impl)));
}

TNamedMutex::TNamedMutex(std::unique_ptr<TImpl> impl) : impl_(std::move(impl)) {}

TNamedMutex::~TNamedMutex() {
    for (const std::thread::id& level : impl_->levels)
        if (level == std::this_thread::get_id()) ReleaseMutex(impl_->mutex.Get());
}

TWaitResult TNamedMutex::Wait() {
    return WaitFor(-1);
}

TWaitResult TNamedMutex::WaitFor(std::int32_t milliseconds) {
    const DWORD limit = milliseconds < 0 ? INFINITE : static_cast<DWORD>(milliseconds);
    const TWaitResult result = WaitResultOf(WaitForSingleObject(impl_->mutex.Get(), limit));
    if (result == TWaitResult::wrSignaled || result == TWaitResult::wrAbandoned) {
        std::lock_guard lock(impl_->guard);
        impl_->levels.push_back(std::this_thread::get_id());
    }
    return result;
}

bool TNamedMutex::Release() {
    {
        std::lock_guard lock(impl_->guard);
        auto& levels = impl_->levels;
        const auto own = std::find(levels.rbegin(), levels.rend(), std::this_thread::get_id());
        if (own == levels.rend()) return false;
        levels.erase(std::next(own).base());
    }
    return ReleaseMutex(impl_->mutex.Get()) != 0;
}

const std::string& TNamedMutex::ObjectName() const {
    return impl_->objectName;
}
