/*
 * Picks the face name to hand to GDI, asking first for an installed font and then for a registered
 * substitute. Names that cannot belong to a font get the fallback at once; the answer for each
 * other name is remembered, so the system is asked about it only once.
 */
#include "platform/graphics/win/FontFaces.h"

#include <map>
#include <mutex>

#include "platform/sysutils/win/WideText.h"
#include "platform/sysutils/win/WinApi.h"

namespace detail {
namespace {

constexpr const wchar_t* kFallbackFace = L"MS Shell Dlg 2";

// GDI calls this for a matching font, with the address of the caller's flag in the LPARAM; without
// a match the flag stays false.
int CALLBACK NoteFound(const LOGFONTW*, const TEXTMETRICW*, DWORD, LPARAM found) {
    *reinterpret_cast<bool*>(found) = true;
    return 0;  // one is enough
}

bool HasFontOfFace(const std::wstring& face) {
    LOGFONTW wanted{};
    wanted.lfCharSet = DEFAULT_CHARSET;
    // copy() adds no terminator; the zeroed structure and the one character held back supply it.
    face.copy(wanted.lfFaceName, LF_FACESIZE - 1);
    const HDC dc = CreateCompatibleDC(nullptr);
    bool found = false;
    if (dc != nullptr) {
        EnumFontFamiliesExW(dc, &wanted, NoteFound, reinterpret_cast<LPARAM>(&found), 0);
        DeleteDC(dc);
    }
    return found;
}

bool HasSubstitute(const std::wstring& face) {
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, L"SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion\\FontSubstitutes",
                      0, KEY_QUERY_VALUE, &key) != ERROR_SUCCESS)
        return false;
    // With no buffers given, the query only tests whether the value exists.
    const bool found =
        RegQueryValueExW(key, face.c_str(), nullptr, nullptr, nullptr, nullptr) == ERROR_SUCCESS;
    RegCloseKey(key);
    return found;
}

}  // namespace

std::wstring InstalledFace(std::string_view faceName) {
    const std::wstring face = Utf8ToWide(faceName);
    // GDI keeps a face name to 31 characters; a longer one names no font.
    if (face.empty() || face.size() >= LF_FACESIZE || face.find_first_not_of(L' ') == std::wstring::npos)
        return kFallbackFace;
    static std::mutex lock;
    static std::map<std::wstring, bool> known;  // a face's answer does not change while the program runs
    std::lock_guard guard(lock);
    auto found = known.find(face);
    // The lock is held during the lookup too, so threads asking for the same new name do not
    // repeat it.
    if (found == known.end()) found = known.emplace(face, HasFontOfFace(face) || HasSubstitute(face)).first;
    return found->second ? face : kFallbackFace;
}

}  // namespace detail
