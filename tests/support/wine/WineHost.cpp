/*
 * Reaches from a Windows test program under Wine to the Linux side, for file names and for shell
 * scripts. The name functions look up exports that only Wine has, so on Windows they return "".
 * RunHostScript builds on them: it writes a script file, starts sh on it and polls for a status
 * file that the script writes last.
 */
#include "tests/support/wine/WineHost.h"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "platform/sysutils/System.h"
#include "platform/sysutils/win/WideText.h"
#include "platform/sysutils/win/WinApi.h"

namespace {

// Wine's own exports of kernel32, which Windows does not have.
using TToUnix = char*(CDECL*)(LPCWSTR);
using TToWindows = WCHAR*(CDECL*)(LPCSTR);

// A function of kernel32 by name, nullptr when there is none (on Windows).
template <class Function>
Function WineExport(const char* name) {
    const FARPROC found = GetProcAddress(GetModuleHandleW(L"kernel32.dll"), name);
    return reinterpret_cast<Function>(reinterpret_cast<void (*)()>(found));
}

std::filesystem::path WidePath(const std::string& utf8) {
    return std::filesystem::path(Utf8ToWide(utf8));
}

}  // namespace

bool RunsUnderWine() {
    return WineExport<TToUnix>("wine_get_unix_file_name") != nullptr;
}

std::string HostFileName(const std::string& windowsName) {
    const auto toUnix = WineExport<TToUnix>("wine_get_unix_file_name");
    if (toUnix == nullptr) return "";
    char* name = toUnix(Utf8ToWide(windowsName).c_str());
    if (name == nullptr) return "";
    std::string result = name;
    // Wine allocates the name on the process heap and leaves it to the caller, so it is copied
    // first and then freed.
    HeapFree(GetProcessHeap(), 0, name);
    return result;
}

std::string WindowsFileName(const std::string& hostName) {
    const auto toWindows = WineExport<TToWindows>("wine_get_dos_file_name");
    if (toWindows == nullptr) return "";
    WCHAR* name = toWindows(hostName.c_str());
    if (name == nullptr) return "";
    std::string result = WideToUtf8(name);
    HeapFree(GetProcessHeap(), 0, name);
    return result;
}

int RunHostScript(const std::string& script, int timeoutMs) {
    // Together with the process number, this count gives each call its own files, so a status left
    // by an earlier call is not taken for this one's.
    static int serial = 0;
    const std::string stem = TempFolder() + "wine-host-" + std::to_string(winapi::GetCurrentProcessId()) +
                             "-" + std::to_string(++serial);
    const std::string scriptFile = stem + ".sh", statusFile = stem + ".status";
    const std::string hostStatus = HostFileName(statusFile);
    if (hostStatus.empty()) return -1;
    {
        // Binary mode keeps the line ends as LF, since sh would take a CR as part of a command.
        // The block closes the file before sh is started on it.
        std::ofstream out(WidePath(scriptFile), std::ios::binary);
        // The parentheses run the script in a subshell, so an "exit" in it does not skip the
        // status line. The status is written to a .part file and then renamed, so the loop below
        // cannot read a half-written one.
        out << "PATH=/usr/local/bin:/usr/bin:/bin:$PATH\n"
            << "(\n"
            << script << "\n) >/dev/null 2>&1\n"
            << "echo $? > '" << hostStatus << ".part' && mv '" << hostStatus << ".part' '" << hostStatus
            << "'\n";
    }
    std::wstring commandLine = L"sh \"" + Utf8ToWide(HostFileName(scriptFile)) + L"\"";
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    // Z: is the drive on which Wine shows the Linux root folder by default.
    const bool started = CreateProcessW(L"Z:\\bin\\sh", commandLine.data(), nullptr, nullptr, FALSE, 0,
                                        nullptr, nullptr, &startup, &process);
    if (process.hThread != nullptr) CloseHandle(process.hThread);
    if (process.hProcess != nullptr) CloseHandle(process.hProcess);
    // Stays -1 when sh was not started or the time ran out.
    int status = -1;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (started && std::chrono::steady_clock::now() < deadline) {
        // Until the script has ended there is no file to open, so the read fails and the loop
        // tries again after 20 ms.
        std::ifstream in(WidePath(statusFile));
        if (in >> status) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    std::error_code ignored;
    std::filesystem::remove(WidePath(scriptFile), ignored);
    std::filesystem::remove(WidePath(statusFile), ignored);
    return status;
}
