/*
 * Keeps the process-wide table of window classes, shared by all threads under one mutex.
 * RegisterClass and UnregisterClass change it, and FindClass copies an entry out for window
 * creation. The button class is built in: it is answered before the table is consulted, and its
 * name cannot be registered.
 */
#include <algorithm>
#include <map>
#include <mutex>
#include <string>

#include "platform/text/AsciiCase.h"
#include "platform/windows/Windows.h"
#include "platform/windows/posix/Button.h"
#include "platform/windows/posix/ThreadWindows.h"

namespace {

// Class names compare without regard to case, as the system does.
struct CaseInsensitiveLess {
    bool operator()(const std::string& a, const std::string& b) const { return AsciiLessNoCase(a, b); }
};

struct ClassRegistry {
    std::mutex lock;
    std::map<std::string, WNDCLASS, CaseInsensitiveLess> classes;
    ATOM nextAtom = 0xC000;
};

bool SameName(const std::string& a, const std::string& b) {
    // Two names are equal when neither sorts before the other, the same test the map applies to
    // its keys.
    return !CaseInsensitiveLess{}(a, b) && !CaseInsensitiveLess{}(b, a);
}

ClassRegistry& Registry() {
    static ClassRegistry registry;
    return registry;
}

}  // namespace

ATOM RegisterClass(const WNDCLASS& windowClass) {
    if (windowClass.lpszClassName == nullptr || *windowClass.lpszClassName == '\0' ||
        windowClass.lpfnWndProc == nullptr)
        return detail::Fail<ATOM>(ERROR_INVALID_PARAMETER, 0);
    std::string name = windowClass.lpszClassName;
    if (SameName(name, BUTTON_CLASS)) return detail::Fail<ATOM>(ERROR_CLASS_ALREADY_EXISTS, 0);
    std::lock_guard guard(Registry().lock);
    // emplace leaves an existing entry untouched, so registering "TOOL" after "Tool" fails and the
    // first class stays.
    auto [where, added] = Registry().classes.emplace(name, windowClass);
    if (!added) return detail::Fail<ATOM>(ERROR_CLASS_ALREADY_EXISTS, 0);
    where->second.lpszClassName = nullptr;  // the caller's text need not outlive the call
    // Atoms count up from 0xC000, then 0xC001; 0 is the failure result.
    return Registry().nextAtom++;
}

bool UnregisterClass(const char* className) {
    if (className == nullptr) return false;
    std::lock_guard guard(Registry().lock);
    // Existing windows keep working, since each record holds its own copy of the procedure
    // pointer.
    return Registry().classes.erase(className) > 0 ? true : detail::Fail(ERROR_CANNOT_FIND_WND_CLASS, false);
}

namespace detail {

bool FindClass(const std::string& name, WNDCLASS& found) {
    if (SameName(name, BUTTON_CLASS)) {
        found = WNDCLASS{CS_HREDRAW | CS_VREDRAW, ButtonProc, COLOR_BTNFACE + 1, nullptr};
        return true;
    }
    std::lock_guard guard(Registry().lock);
    auto where = Registry().classes.find(name);
    if (where == Registry().classes.end()) return false;
    // Copied under the lock, so the caller's class stays valid if another thread unregisters it.
    found = where->second;
    return true;
}

}  // namespace detail
