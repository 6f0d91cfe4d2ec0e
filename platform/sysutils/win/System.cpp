#include "platform/sysutils/System.h"

#include <string>
#include <vector>

#include "platform/sysutils/win/ProcessToken.h"
#include "platform/sysutils/win/WideText.h"
#include "platform/sysutils/win/WinApi.h"

namespace {

std::wstring ExecutablePath() {
    std::vector<wchar_t> buffer(MAX_PATH);
    for (;;) {
        const DWORD length = GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
        if (length == 0) return {};
        // A path that filled the buffer was cut: ask again with more room.
        if (length < buffer.size()) return std::wstring(buffer.data(), length);
        buffer.resize(buffer.size() * 2);
    }
}

}  // namespace

std::string ProgramFolder() {
    const std::string path = WideToUtf8(ExecutablePath());
    const auto delimiter = path.find_last_of("\\/");
    // Without the module's name the current folder is the best guess.
    if (delimiter == std::string::npos) return ".\\";
    return path.substr(0, delimiter + 1);
}

std::string ProgramFileName() {
    const std::string path = WideToUtf8(ExecutablePath());
    return path.substr(path.find_last_of("\\/") + 1);
}

std::string ComputerName() {
    wchar_t name[MAX_COMPUTERNAME_LENGTH + 1] = {};
    DWORD length = MAX_COMPUTERNAME_LENGTH + 1;
    if (!GetComputerNameW(name, &length)) return {};
    return WideToUtf8(std::wstring(name, length));
}

std::string TempFolder() {
    // Room for 260 characters and the final "\"; a longer folder is asked for again with its size.
    std::wstring buffer(MAX_PATH + 1, L'\0');
    DWORD length = GetTempPathW(static_cast<DWORD>(buffer.size()), buffer.data());
    if (length > buffer.size()) {
        buffer.resize(length);
        length = GetTempPathW(static_cast<DWORD>(buffer.size()), buffer.data());
    }
    if (length == 0 || length > buffer.size()) return ".\\";
    buffer.resize(length);
    if (buffer.back() != L'\\') buffer += L'\\';
    return WideToUtf8(buffer);
}

uint32_t GetCurrentProcessId() {
    return winapi::GetCurrentProcessId();
}

uint32_t GetCurrentUserId() {
    // The last part of the user's security identifier (its relative identifier: 1000 and up for the
    // accounts people log on with, 500 for the built-in Administrator) stays the user's for good.
    // Users of two domains may share it; it only tells apart files in one folder, which on Windows
    // (the user's own temporary folder) other users do not share anyway.
    std::vector<BYTE> sid = detail::ProcessTokenSid(TokenUser);
    if (sid.empty()) return 0;
    const UCHAR parts = *GetSidSubAuthorityCount(sid.data());
    return parts == 0 ? 0 : static_cast<uint32_t>(*GetSidSubAuthority(sid.data(), parts - 1));
}

uint32_t GetCurrentThreadId() {
    return winapi::GetCurrentThreadId();
}

void Sleep(int milliseconds) {
    if (milliseconds > 0) winapi::Sleep(static_cast<DWORD>(milliseconds));
}
