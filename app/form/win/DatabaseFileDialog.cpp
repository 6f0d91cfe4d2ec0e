/*
 * Runs the system's open-file dialog for a database. ChooseDatabaseFile brings the shared filter
 * into the dialog's form with DialogFilter, gets a start folder from ExistingFolderOf and returns
 * the choice as UTF-8. The filter, folder and name buffers must live until the dialog closes,
 * since its structure holds only pointers to them.
 */
#include "app/form/win/DatabaseFileDialog.h"

#include <vector>

#include "app/framework/MainFormLayout.h"
#include "platform/sysutils/win/WideText.h"
#include "platform/sysutils/win/WinApi.h"

namespace {

// Names up to the longest a path may have with the \\?\ prefix.
constexpr std::size_t kNameCapacity = 32768;

std::wstring ExistingFolderOf(const std::wstring& fileName) {
    const std::size_t slash = fileName.find_last_of(L"\\/");
    if (slash == std::wstring::npos) return {};
    std::wstring folder = fileName.substr(0, slash);
    // For "C:\base.gdb" the cut leaves "C:", which means the drive's current folder and not its
    // root, so the backslash is put back.
    if (folder.size() == 2 && folder[1] == L':') folder += L'\\';
    const DWORD attributes = GetFileAttributesW(folder.c_str());
    const bool exists = attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
    return exists ? folder : std::wstring();
}

}  // namespace

std::wstring DialogFilter(std::string_view filter) {
    std::wstring result = Utf8ToWide(filter);
    for (wchar_t& character : result) {
        if (character == L'|') character = L'\0';
    }
    // With the terminator behind c_str() this makes the two closing nulls: "A|*.a" becomes A,
    // null, *.a, null, null.
    result.push_back(L'\0');
    return result;
}

std::string ChooseDatabaseFile(HWND owner, const std::string& currentFileName) {
    const std::wstring filter = DialogFilter(MainFormLayout::kDatabaseFilter);
    const std::wstring folder = ExistingFolderOf(Utf8ToWide(currentFileName));
    // Filled with nulls because the dialog reads the buffer first, as the name to start with; here
    // there is none.
    std::vector<wchar_t> name(kNameCapacity, L'\0');
    OPENFILENAMEW dialog{};
    dialog.lStructSize = sizeof dialog;
    dialog.hwndOwner = owner;
    dialog.lpstrFilter = filter.c_str();
    dialog.nFilterIndex = 1;
    dialog.lpstrFile = name.data();
    dialog.nMaxFile = static_cast<DWORD>(name.size());
    dialog.lpstrInitialDir = folder.empty() ? nullptr : folder.c_str();
    dialog.Flags = OFN_EXPLORER | OFN_HIDEREADONLY | OFN_NOCHANGEDIR | OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST |
                   OFN_ENABLESIZING;
    if (!GetOpenFileNameW(&dialog)) return {};
    return WideToUtf8(name.data());
}
