/*
 * Walks a snapshot of the whole system's threads and counts those this process owns, or gives -1
 * without a snapshot.
 */
#include "tests/progress/support/ThreadCount.h"

#include "platform/sysutils/win/UniqueHandle.h"
#include "platform/sysutils/win/WinApi.h"

int ThreadCount() {
    const TUniqueHandle snapshot(CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0));
    if (!snapshot.Valid() || snapshot.Get() == INVALID_HANDLE_VALUE) return -1;
    const DWORD process = winapi::GetCurrentProcessId();
    THREADENTRY32 entry{};
    // Thread32First fails unless the size is set first.
    entry.dwSize = sizeof entry;
    int count = 0;
    for (BOOL more = Thread32First(snapshot.Get(), &entry); more; more = Thread32Next(snapshot.Get(), &entry))
        if (entry.th32OwnerProcessID == process) ++count;
    return count;
}
