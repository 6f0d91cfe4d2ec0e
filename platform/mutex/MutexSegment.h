#pragma once

#include <memory>
#include <string>

// One generation of a named mutex's shared memory object: the mapped segment with its process-shared
// mutex. The system may remove the object's name while processes still map it (a user's shared memory
// goes at logout); a later opener then creates a new generation under the same name.
class TMutexSegment {
public:
    // Maps the object of that name, creating and initialising it once when it is missing or was left
    // half-initialised. All handles of a process share one mapping of an object, so that the mutex has
    // one address in the process. Returns nullptr and sets errorCode (errno) on failure.
    static std::shared_ptr<TMutexSegment> Attach(const std::string& objectName, int& errorCode);

    ~TMutexSegment();
    TMutexSegment(const TMutexSegment&) = delete;
    TMutexSegment& operator=(const TMutexSegment&) = delete;

    // Blocks until the calling thread holds the mutex; returns 0, EOWNERDEAD (taken, state to be made
    // consistent) or another errno value (not taken).
    int Lock();
    // Declares the state of a mutex taken with EOWNERDEAD consistent again.
    void MarkConsistent();
    // Releases one level of the calling thread's ownership.
    void Unlock();

    // True while the object's name still leads to this generation.
    bool IsCurrent(const std::string& objectName) const;

private:
    TMutexSegment(void* mapping, unsigned long long device, unsigned long long inode);
    void* mapping_;
    unsigned long long device_;
    unsigned long long inode_;
};
