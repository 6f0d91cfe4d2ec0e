#include "platform/mutex/NamedMutex.h"

#include <sys/mman.h>
#include <time.h>

#include <cerrno>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

#include "platform/mutex/detail/MutexSegment.h"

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
    impl->current = detail::TMutexSegment::Attach(impl->objectName, errorCode);
    if (!impl->current) return nullptr;
    return std::unique_ptr<TNamedMutex>(new TNamedMutex(std::move(impl)));
}

TNamedMutex::TNamedMutex(std::unique_ptr<TImpl> impl) : impl_(std::move(impl)) {}

TNamedMutex::~TNamedMutex() {
    // Win32 leaves a mutex that a closed handle still held abandoned; here its levels are given back.
    for (auto it = impl_->held.rbegin(); it != impl_->held.rend(); ++it) {
        if (it->first == std::this_thread::get_id()) it->second->Unlock();
    }
}

namespace {

// The moment timeoutMs milliseconds from now on CLOCK_MONOTONIC, which a change of the wall clock
// does not move.
timespec DeadlineAfter(std::int32_t timeoutMs) {
    timespec deadline{};
    clock_gettime(CLOCK_MONOTONIC, &deadline);
    deadline.tv_sec += timeoutMs / 1000;
    deadline.tv_nsec += static_cast<long>(timeoutMs % 1000) * 1000000L;
    if (deadline.tv_nsec >= 1000000000L) {
        deadline.tv_sec += 1;
        deadline.tv_nsec -= 1000000000L;
    }
    return deadline;
}

}  // namespace

TWaitResult TNamedMutex::Wait() {
    return Wait(-1);
}

TWaitResult TNamedMutex::Wait(std::int32_t timeoutMs) {
    const timespec deadline = DeadlineAfter(timeoutMs < 0 ? 0 : timeoutMs);
    const timespec* limit = timeoutMs < 0 ? nullptr : &deadline;
    bool abandoned = false;
    for (;;) {
        std::shared_ptr<detail::TMutexSegment> segment = impl_->Current();
        int rc = segment->Lock(limit);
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
