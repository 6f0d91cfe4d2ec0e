// Window classes over RegisterClassW: the system keeps the class, the layer
// keeps each class's window procedure, which the system reaches through one
// procedure of the layer's own (the system's procedures have their own calling
// convention, and no exception may cross the system's code).

#include <map>
#include <mutex>
#include <string>

#include "platform/sysutils/win/WideText.h"
#include "platform/text/AsciiCase.h"
#include "platform/windows/win/SystemWindows.h"

using detail::Fail;

namespace {

// Class names compare without regard to case, as the system does.
struct CaseInsensitiveLess {
    bool operator()(const std::string& a, const std::string& b) const { return AsciiLessNoCase(a, b); }
};

struct ClassRegistry {
    std::mutex lock;
    std::map<ATOM, WNDPROC> procedures;  // by the atom the system gave the class
    std::map<std::string, ATOM, CaseInsensitiveLess> atoms;
};

ClassRegistry& Registry() {
    static ClassRegistry registry;
    return registry;
}

bool SameName(const std::string& a, const std::string& b) {
    return !CaseInsensitiveLess{}(a, b) && !CaseInsensitiveLess{}(b, a);
}

WNDPROC ProcedureOfClass(HWND window) {
    const auto atom = static_cast<ATOM>(GetClassLongPtrW(window, GCW_ATOM));
    std::lock_guard guard(Registry().lock);
    auto found = Registry().procedures.find(atom);
    return found == Registry().procedures.end() ? nullptr : found->second;
}

// The system's window procedure of every class of the layer. It finds the
// class's procedure on the window's first message and keeps it with the window.
LRESULT CALLBACK ClassWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    auto procedure = reinterpret_cast<WNDPROC>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (procedure == nullptr) {
        procedure = ProcedureOfClass(window);
        if (procedure == nullptr) return DefWindowProcW(window, message, wParam, lParam);
        SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(procedure));
    }
    try {
        return procedure(window, message, wParam, lParam);
    } catch (...) {
        return 0;  // an exception cannot travel through the system's frames
    }
}

}  // namespace

ATOM RegisterClass(const WNDCLASS& windowClass) {
    if (windowClass.lpszClassName == nullptr || *windowClass.lpszClassName == '\0' ||
        windowClass.lpfnWndProc == nullptr)
        return Fail<ATOM>(ERROR_INVALID_PARAMETER, 0);
    const std::string name = windowClass.lpszClassName;
    if (SameName(name, BUTTON_CLASS)) return Fail<ATOM>(ERROR_CLASS_ALREADY_EXISTS, 0);
    const std::wstring wideName = Utf8ToWide(name);
    winapi::WNDCLASS system{};
    system.style = windowClass.style;
    system.lpfnWndProc = ClassWindowProc;
    system.hInstance = detail::ProgramInstance();
    system.hIcon = LoadIconW(nullptr, IDI_APPLICATION);
    system.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    system.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(windowClass.hbrBackground));
    system.lpszClassName = wideName.c_str();
    // Held over the system's call, so that the class and its procedure appear together.
    std::lock_guard guard(Registry().lock);
    const ATOM atom = RegisterClassW(&system);
    if (atom == 0) return detail::SystemFailure<ATOM>(0);
    Registry().procedures[atom] = windowClass.lpfnWndProc;
    Registry().atoms[name] = atom;
    return atom;
}

bool UnregisterClass(const char* className) {
    if (className == nullptr) return Fail(ERROR_CANNOT_FIND_WND_CLASS, false);
    std::lock_guard guard(Registry().lock);
    if (!UnregisterClassW(Utf8ToWide(className).c_str(), detail::ProgramInstance()))
        return detail::SystemFailure(false);
    auto found = Registry().atoms.find(className);
    if (found != Registry().atoms.end()) {
        Registry().procedures.erase(found->second);
        Registry().atoms.erase(found);
    }
    return true;
}
