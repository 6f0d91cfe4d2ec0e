/*
 * Gathers the folders where a client library may lie and turns them into an ordered list of full
 * names to try. CurrentClientLibraryFolders asks the registry and the system; ClientLibraryPlaces
 * looks nothing up and works on the folders passed to it. Between the two, an empty string stands
 * for a folder that was not found, and any other must end in a delimiter, because names are made
 * by plain joining.
 */
#include "platform/db/win/ClientLibraryPlaces.h"

#include <algorithm>
#include <vector>

#include "platform/files/FileSystem.h"
#include "platform/sysutils/System.h"
#include "platform/sysutils/win/WideText.h"
#include "platform/text/AsciiCase.h"

namespace detail {

namespace {

// Owns an open registry key.
class TRegistryKey {
public:
    TRegistryKey(HKEY root, const wchar_t* key, REGSAM view) {
        if (RegOpenKeyExW(root, key, 0, KEY_QUERY_VALUE | view, &key_) != 0) key_ = nullptr;
    }
    ~TRegistryKey() {
        if (key_) RegCloseKey(key_);
    }
    TRegistryKey(const TRegistryKey&) = delete;
    TRegistryKey& operator=(const TRegistryKey&) = delete;
    HKEY Get() const noexcept { return key_; }

private:
    HKEY key_ = nullptr;
};

// A REG_EXPAND_SZ value with its %VARIABLES% replaced.
std::wstring Expanded(const std::wstring& text) {
    std::wstring expanded(32768, L'\0');
    const DWORD length =
        ExpandEnvironmentStringsW(text.c_str(), expanded.data(), static_cast<DWORD>(expanded.size()));
    // The length counts the terminating zero; a result too long for the buffer leaves the text
    // unexpanded. "C:\fb" comes back as 6 and is cut to 5.
    if (length == 0 || length > expanded.size()) return text;
    expanded.resize(length - 1);  // without its terminating zero
    return expanded;
}

// True for a 32-bit program that runs on 64-bit Windows.
bool RunsUnderWow64() {
    BOOL wow64 = FALSE;
    return sizeof(void*) == 4 && IsWow64Process(GetCurrentProcess(), &wow64) && wow64;
}

std::string SystemFolder() {
    wchar_t folder[MAX_PATH + 1] = {};
    const UINT length = GetSystemDirectoryW(folder, MAX_PATH + 1);
    // On success the length excludes the zero; when the buffer is too small it is the size needed,
    // which is above MAX_PATH.
    if (length == 0 || length > MAX_PATH) return {};
    return IncludeTrailingPathDelimiter(WideToUtf8(std::wstring(folder, length)));
}

}  // namespace

std::string RegistryFolder(HKEY root, const wchar_t* key, const wchar_t* value, REGSAM view) {
    const TRegistryKey opened(root, key, view);
    if (!opened.Get()) return {};
    DWORD type = 0, size = 0;
    if (RegQueryValueExW(opened.Get(), value, nullptr, &type, nullptr, &size) != 0) return {};
    if ((type != REG_SZ && type != REG_EXPAND_SZ) || size == 0) return {};
    // The value need not end in a zero: room for one more, and what came is cut at the first.
    std::vector<wchar_t> text(size / sizeof(wchar_t) + 1, L'\0');
    // The size is still the byte count of the first query: 10 bytes give 6 characters of room, of
    // which 5 are filled and the last stays zero. A value that has grown since then fails here.
    if (RegQueryValueExW(opened.Get(), value, nullptr, &type, reinterpret_cast<BYTE*>(text.data()), &size) !=
        0)
        return {};
    std::wstring folder(text.data());
    if (type == REG_EXPAND_SZ) folder = Expanded(folder);
    // Tested before the delimiter is added: an empty text would become a lone delimiter, which
    // ClientLibraryPlaces would not skip.
    if (folder.empty()) return {};
    return IncludeTrailingPathDelimiter(WideToUtf8(folder));
}

TClientLibraryFolders CurrentClientLibraryFolders() {
    TClientLibraryFolders folders;
    folders.ProgramFolder = ProgramFolder();
    folders.InstanceFolder =
        RegistryFolder(HKEY_LOCAL_MACHINE, kFirebirdInstancesKey, kDefaultInstanceValue, 0);
    if (RunsUnderWow64())
        folders.Wow64InstanceFolder =
            RegistryFolder(HKEY_LOCAL_MACHINE, kFirebirdInstancesKey, kDefaultInstanceValue, KEY_WOW64_64KEY);
    folders.SystemFolder = SystemFolder();
    return folders;
}

std::vector<std::string> ClientLibraryPlaces(const TClientLibraryFolders& folders,
                                             const std::string& fileName) {
    std::vector<std::string> places;
    const auto add = [&](const std::string& folder, const std::string& subfolder) {
        // Without this test an empty folder would give a relative name such as
        // "WOW64\fbclient.dll".
        if (folder.empty()) return;
        const std::string place = folder + subfolder + fileName;
        const auto same = [&](const std::string& listed) { return AsciiEqualsNoCase(listed, place); };
        // The earlier place wins, so a program that lies in the installation's folder has that
        // name listed once, in first position.
        if (std::none_of(places.begin(), places.end(), same)) places.push_back(place);
    };
    add(folders.ProgramFolder, "");
    add(folders.InstanceFolder, "");
    add(folders.InstanceFolder, "bin\\");
    add(folders.Wow64InstanceFolder, "WOW64\\");
    add(folders.SystemFolder, "");
    return places;
}

}  // namespace detail
