#include "platform/mutex/posix/MutexSegment.h"

#include <fcntl.h>
#include <pthread.h>
#include <sys/file.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdint>
#include <map>
#include <mutex>
#include <utility>

#include "platform/files/posix/UniqueFd.h"

namespace detail {

namespace {

constexpr std::uint32_t kReady = 0x4D555458;  // set once the mutex below is initialised
// How long an opener waits for the set-up lock of an object that is not set up yet. Its holders
// keep it for microseconds; one that keeps it longer is stopped or hostile.
constexpr int kSetUpWaitMs = 1000;
constexpr int kSetUpPollMs = 5;

// Layout of the shared memory object.
struct TSharedMutex {
    std::atomic<std::uint32_t> state;
    pthread_mutex_t mutex;
};

int InitialiseMutex(pthread_mutex_t* mutex) {
    pthread_mutexattr_t attr;
    int rc = pthread_mutexattr_init(&attr);
    if (rc != 0) return rc;
    rc = pthread_mutexattr_setpshared(&attr, PTHREAD_PROCESS_SHARED);
    if (rc == 0) rc = pthread_mutexattr_setrobust(&attr, PTHREAD_MUTEX_ROBUST);
    if (rc == 0) rc = pthread_mutexattr_settype(&attr, PTHREAD_MUTEX_RECURSIVE);
    if (rc == 0) rc = pthread_mutex_init(mutex, &attr);
    pthread_mutexattr_destroy(&attr);
    return rc;
}

// Opens the object, creating it open to every user whatever the umask. Fails with ENOENT when the name
// vanished between the two attempts; the caller tries again.
TUniqueFd OpenObject(const std::string& name, int& errorCode) {
    TUniqueFd fd(shm_open(name.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666));
    if (fd.Valid()) {
        if (fchmod(fd.Get(), 0666) != 0) {
            errorCode = errno;
            fd.Reset();
            shm_unlink(name.c_str());
        }
        return fd;
    }
    if (errno != EEXIST) {
        errorCode = errno;
        return fd;
    }
    fd.Reset(shm_open(name.c_str(), O_RDWR | O_CLOEXEC, 0));
    if (!fd.Valid()) errorCode = errno;
    return fd;
}

// Maps an object that is set up already without taking its set-up lock, so that a process that
// keeps that lock can never hold up the openers of a working mutex. nullptr when it is not set up.
void* MapIfReady(int fd, const struct stat& info) {
    if (info.st_size < static_cast<off_t>(sizeof(TSharedMutex))) return nullptr;
    void* mapping = mmap(nullptr, sizeof(TSharedMutex), PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    if (mapping == MAP_FAILED) return nullptr;
    if (static_cast<TSharedMutex*>(mapping)->state.load(std::memory_order_acquire) == kReady) return mapping;
    munmap(mapping, sizeof(TSharedMutex));
    return nullptr;
}

// Takes the exclusive flock of the object, waiting at most kSetUpWaitMs; 0 or an errno value.
int LockForSetUp(int fd) {
    for (int waited = 0;; waited += kSetUpPollMs) {
        if (flock(fd, LOCK_EX | LOCK_NB) == 0) return 0;
        if (errno == EINTR) continue;
        if (errno != EWOULDBLOCK) return errno;
        if (waited >= kSetUpWaitMs) return ETIMEDOUT;
        const timespec pause{0, kSetUpPollMs * 1000000L};
        nanosleep(&pause, nullptr);
    }
}

// Sizes, maps and initialises the object once. Every opener holds an exclusive flock on the object
// while it does so: two openers never initialise at the same time, and one that died half-way leaves
// the state word unset for the next opener to finish the job.
void* MapAndInitialise(int fd, struct stat& info, int& errorCode) {
    if (void* ready = MapIfReady(fd, info)) return ready;
    if (const int rc = LockForSetUp(fd)) {
        errorCode = rc;
        return nullptr;
    }
    void* mapping = nullptr;
    if (fstat(fd, &info) != 0 || (info.st_size < static_cast<off_t>(sizeof(TSharedMutex)) &&
                                  ftruncate(fd, sizeof(TSharedMutex)) != 0)) {
        errorCode = errno;
    } else {
        mapping = mmap(nullptr, sizeof(TSharedMutex), PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
        if (mapping == MAP_FAILED) {
            errorCode = errno;
            mapping = nullptr;
        }
    }
    if (mapping != nullptr) {
        auto* shared = static_cast<TSharedMutex*>(mapping);
        if (shared->state.load(std::memory_order_acquire) != kReady) {
            int rc = InitialiseMutex(&shared->mutex);
            if (rc == 0) {
                shared->state.store(kReady, std::memory_order_release);
            } else {
                errorCode = rc;
                munmap(mapping, sizeof(TSharedMutex));
                mapping = nullptr;
            }
        }
    }
    flock(fd, LOCK_UN);
    return mapping;
}

// The mapped objects of this process by device and inode, so that a second handle finds the first
// one's mapping.
class TSegmentRegistry {
public:
    using TKey = std::pair<unsigned long long, unsigned long long>;
    std::mutex lock;
    std::map<TKey, std::weak_ptr<TMutexSegment>> segments;

    static TSegmentRegistry& Instance() {
        static TSegmentRegistry registry;
        return registry;
    }
};

pthread_mutex_t* MutexOf(void* mapping) {
    return &static_cast<TSharedMutex*>(mapping)->mutex;
}

constexpr long long kNsPerSecond = 1000000000LL;
// The longest single timed wait of a lock with a deadline.
constexpr long long kLockSliceNs = 100LL * 1000000LL;

// Nanoseconds from now to a moment of CLOCK_MONOTONIC; 0 or less once it has passed.
long long NanosecondsUntil(const timespec& deadline) {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return (deadline.tv_sec - now.tv_sec) * kNsPerSecond + (deadline.tv_nsec - now.tv_nsec);
}

// The moment of CLOCK_REALTIME `nanoseconds` from now.
timespec WallClockIn(long long nanoseconds) {
    timespec at{};
    clock_gettime(CLOCK_REALTIME, &at);
    const long long total = at.tv_nsec + nanoseconds;
    at.tv_sec += static_cast<time_t>(total / kNsPerSecond);
    at.tv_nsec = static_cast<long>(total % kNsPerSecond);
    return at;
}

}  // namespace

std::shared_ptr<TMutexSegment> TMutexSegment::Attach(const std::string& objectName, int& errorCode) {
    TSegmentRegistry& registry = TSegmentRegistry::Instance();
    for (int attempt = 0; attempt < 100; ++attempt) {
        TUniqueFd fd = OpenObject(objectName, errorCode);
        if (!fd.Valid()) {
            if (errorCode == ENOENT) continue;  // removed between create and open: create it again
            return nullptr;
        }
        struct stat info {};
        if (fstat(fd.Get(), &info) != 0) {
            errorCode = errno;
            return nullptr;
        }
        const TSegmentRegistry::TKey key{info.st_dev, info.st_ino};
        std::lock_guard lock(registry.lock);
        if (auto known = registry.segments[key].lock()) return known;
        void* mapping = MapAndInitialise(fd.Get(), info, errorCode);
        if (mapping == nullptr) return nullptr;
        std::shared_ptr<TMutexSegment> segment(new TMutexSegment(std::move(fd), mapping));
        registry.segments[key] = segment;
        std::erase_if(registry.segments, [](const auto& entry) { return entry.second.expired(); });
        return segment;
    }
    return nullptr;
}

TMutexSegment::TMutexSegment(TUniqueFd fd, void* mapping) : fd_(std::move(fd)), mapping_(mapping) {}

TMutexSegment::~TMutexSegment() {
    munmap(mapping_, sizeof(TSharedMutex));
}

int TMutexSegment::Lock(const timespec* deadline) {
    pthread_mutex_t* mutex = MutexOf(mapping_);
    if (deadline == nullptr) return pthread_mutex_lock(mutex);
    // The wall clock's timed lock, in short slices measured on the monotonic clock: a change of the
    // wall clock then moves the end by one slice at most. (pthread_mutex_clocklock would do without
    // slices, but the thread sanitizer does not know it and would miss every lock taken with it.)
    for (;;) {
        const int rc = pthread_mutex_trylock(mutex);
        if (rc != EBUSY) return rc;
        const long long left = NanosecondsUntil(*deadline);
        if (left <= 0) return ETIMEDOUT;
        const timespec sliceEnd = WallClockIn(std::min(left, kLockSliceNs));
        const int timed = pthread_mutex_timedlock(mutex, &sliceEnd);
        if (timed != ETIMEDOUT) return timed;
    }
}

void TMutexSegment::MarkConsistent() {
    pthread_mutex_consistent(MutexOf(mapping_));
}

void TMutexSegment::Unlock() {
    pthread_mutex_unlock(MutexOf(mapping_));
}

bool TMutexSegment::IsCurrent() const {
    struct stat info {};
    return fstat(fd_.Get(), &info) == 0 && info.st_nlink > 0;
}

}  // namespace detail
