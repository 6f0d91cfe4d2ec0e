#include "platform/files/win/WidePath.h"

#include <string_view>

#include "platform/sysutils/win/WideText.h"
#include "platform/sysutils/win/WinApi.h"

namespace detail {

namespace {

// Room that a folder's name must leave for an 8.3 name within the classic limit.
constexpr size_t kShortLimit = MAX_PATH - 12;

std::wstring FullPath(const std::wstring& name) {
    const DWORD size = GetFullPathNameW(name.c_str(), 0, nullptr, nullptr);
    if (size == 0) return name;
    std::wstring full(size, L'\0');
    const DWORD length = GetFullPathNameW(name.c_str(), size, full.data(), nullptr);
    if (length == 0 || length >= size) return name;
    full.resize(length);
    return full;
}

}  // namespace

std::wstring WidePath(const std::string& fileName) {
    std::wstring name = Utf8ToWide(fileName);
    if (name.size() < kShortLimit || std::wstring_view(name).starts_with(L"\\\\?\\")) return name;
    // "\\?\" names are taken literally: resolve "." and ".." and turn "/" into "\" first.
    name = FullPath(name);
    if (std::wstring_view(name).starts_with(L"\\\\?\\")) return name;
    if (std::wstring_view(name).starts_with(L"\\\\")) return L"\\\\?\\UNC\\" + name.substr(2);
    return L"\\\\?\\" + name;
}

}  // namespace detail
