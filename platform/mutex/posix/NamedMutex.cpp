#include "platform/mutex/NamedMutex.h"

#include <sys/mman.h>
#include <time.h>

#include <cerrno>
#include <mutex>
#include <optional>
#include <thread>
#include <utility>
#include <vector>

#include "platform/mutex/posix/MutexSegment.h"
#include "platform/sysutils/SystemError.h"

// The handle follows the object across generations: after every wait it checks that the name still
// leads to the segment it locked, and when the object was removed meanwhile it moves to the current
// generation (creating it) and waits there, so that writers that opened the name before and after the
// removal still exclude each other.
struct TNamedMutex::TImpl {
    std::string objectName;
    std::mutex guard;  // guards the two members below, never held while waiting
    std::shared_ptr<detail::TMutexSegment> current;
    std::vector<std::pair<std::thread::id, std::shared_ptr<detail::TMutexSegment>>> held;

    // Moves to the generation the name leads to now, unless another thread did so already.
    bool Reattach(const std::shared_ptr<detail::TMutexSegment>& stale) {
        std::lock_guard lock(guard);
        if (current != stale) return true;
        int errorCode = 0;
        std::shared_ptr<detail::TMutexSegment> fresh = detail::TMutexSegment::Attach(objectName, errorCode);
        if (!fresh) return false;
        current = std::move(fresh);
        return true;
    }

    std::shared_ptr<detail::TMutexSegment> Current() {
        std::lock_guard lock(guard);
        return current;
    }
};

std::unique_ptr<TNamedMutex> TNamedMutex::Create(std::string_view name, int& errorCode) {
    auto impl = std::make_unique<TImpl>();
    impl->objectName = NamedMutexObjectName(name);
    int errnum = 0;
    impl->current = detail::TMutexSegment::Attach(impl->objectName, errnum);
    if (!impl->current) {
        errorCode = SystemErrorFromErrno(errnum);
        return nullptr;
    }
    return std::unique_ptr<TNamedMutex>(new TNamedMutex(std::move(impl)));
}

TNamedMutex::TNamedMutex(std::unique_ptr<TImpl> impl) : impl_(std::move(impl)) {}

TNamedMutex::~TNamedMutex() {
    // The levels the calling thread took through this handle are given back, as on Windows.
    for (auto it = impl_->held.rbegin(); it != impl_->held.rend(); ++it) {
        if (it->first == std::this_thread::get_id()) it->second->Unlock();
    }
}

TWaitResult TNamedMutex::Wait() {
    return WaitFor(-1);
}

TWaitResult TNamedMutex::WaitFor(std::int32_t milliseconds) {
    // One deadline on the monotonic clock for all generations the wait may pass through.
    std::optional<timespec> deadline;
    if (milliseconds >= 0) {
        timespec now{};
        clock_gettime(CLOCK_MONOTONIC, &now);
        const long long nanoseconds = now.tv_nsec + (milliseconds % 1000) * 1000000LL;
        deadline = timespec{now.tv_sec + milliseconds / 1000 + static_cast<time_t>(nanoseconds / 1000000000),
                            static_cast<long>(nanoseconds % 1000000000)};
    }
    bool abandoned = false;
    for (;;) {
        std::shared_ptr<detail::TMutexSegment> segment = impl_->Current();
        int rc = segment->Lock(deadline ? &*deadline : nullptr);
        if (rc == ETIMEDOUT) return TWaitResult::wrTimeout;
        if (rc == EOWNERDEAD) {
            // Without this the mutex becomes unusable for good once it is released.
            segment->MarkConsistent();
            abandoned = true;
            rc = 0;
        }
        if (rc == ENOTRECOVERABLE) {
            // Somebody released an abandoned mutex without repairing it: start a new generation.
            if (segment->IsCurrent()) shm_unlink(impl_->objectName.c_str());
            // Still the same object (one we may not remove): give up instead of spinning on it.
            if (!impl_->Reattach(segment) || impl_->Current() == segment) return TWaitResult::wrError;
            continue;
        }
        if (rc != 0) return TWaitResult::wrError;
        if (!segment->IsCurrent() && impl_->Reattach(segment) && impl_->Current() != segment) {
            segment->Unlock();
            continue;
        }
        std::lock_guard lock(impl_->guard);
        impl_->held.emplace_back(std::this_thread::get_id(), std::move(segment));
        return abandoned ? TWaitResult::wrAbandoned : TWaitResult::wrSignaled;
    }
}

bool TNamedMutex::Release() {
    std::shared_ptr<detail::TMutexSegment> segment;
    {
        std::lock_guard lock(impl_->guard);
        auto& held = impl_->held;
        for (auto it = held.rbegin(); it != held.rend(); ++it) {
            if (it->first == std::this_thread::get_id()) {
                segment = std::move(it->second);
                held.erase(std::next(it).base());
                break;
            }
        }
    }
    if (!segment) return false;
    segment->Unlock();
    return true;
}

const std::string& TNamedMutex::ObjectName() const {
    return impl_->objectName;
}
