#pragma once

#include <time.h>

#include <memory>
#include <string>

#include "platform/files/posix/UniqueFd.h"

namespace detail {

// One generation of a named mutex's shared memory object: the mapped segment with its process-shared
// mutex. The system may remove the object's name while processes still map it (a user's shared memory
// goes at logout); a later opener then creates a new generation under the same name.
class TMutexSegment {
public:
    // Maps the object of that name, creating and initialising it once when it is missing or was left
    // half-initialised. All handles of a process share one mapping of an object, so that the mutex has
    // one address in the process. Returns nullptr and sets errorCode (errno) on failure; ETIMEDOUT
    // when the object still needs its set-up and another process has kept it from that for about a
    // second.
    static std::shared_ptr<TMutexSegment> Attach(const std::string& objectName, int& errorCode);

    ~TMutexSegment();
    TMutexSegment(const TMutexSegment&) = delete;
    TMutexSegment& operator=(const TMutexSegment&) = delete;

    // Blocks until the calling thread holds the mutex, or until the deadline (CLOCK_MONOTONIC) when one
    // is given (a deadline that has passed: one try); returns 0, EOWNERDEAD (taken, state to be made
    // consistent), ETIMEDOUT or another errno value (not taken).
    int Lock(const timespec* deadline);
    // Declares the state of a mutex taken with EOWNERDEAD consistent again.
    void MarkConsistent();
    // Releases one level of the calling thread's ownership.
    void Unlock();

    // True while the object still has its name: once removed it never gets it back.
    bool IsCurrent() const;

private:
    TMutexSegment(TUniqueFd fd, void* mapping);
    TUniqueFd fd_;  // kept open to ask the object's link count cheaply
    void* mapping_;
};

}  // namespace detail
