/*
 * Tries a list of places for the Firebird client library in order and returns the first one that
 * loads and exports the entry point. Places without a file are passed over; a file that cannot
 * serve is remembered as a refusal and the search goes on. Only when the list is used up does it
 * throw, explaining the first refusal, or saying that nothing was found if there was none.
 */
#include "platform/db/win/ClientLibraryLoader.h"

#include <optional>

#include "platform/files/win/WidePath.h"
#include "platform/sysutils/Exception.h"
#include "platform/sysutils/win/WinApi.h"

namespace detail {

namespace {

// The Windows error of a library built for the other bitness.
constexpr DWORD kWrongBitness = ERROR_BAD_EXE_FORMAT;

// The program's own bitness, taken from its pointer size; the library must match it, since a
// process cannot load a DLL of the other one.
std::string Bitness() {
    return sizeof(void*) == 8 ? "64-битный" : "32-битный";
}

// What every failure tells the user to do.
std::string WhatToInstall() {
    return "Установите " + Bitness() +
           " клиент Firebird 3 или новее (той же разрядности, что и программа) или положите его "
           "fbclient.dll рядом с программой.";
}

// A library found that could not serve, and why.
struct TRefusal {
    std::string FileName;
    enum class TKind { WrongBitness, TooOld, NotLoaded } Kind;
    // Stays 0 for TooOld, where the library did load and no system error belongs to the refusal.
    DWORD Error = 0;
};

std::string RefusalText(const TRefusal& refusal) {
    const std::string library = "Клиентская библиотека Firebird " + refusal.FileName;
    switch (refusal.Kind) {
        case TRefusal::TKind::WrongBitness:
            return library + " другой разрядности (ошибка 193), а программе нужна " + Bitness() + ". " +
                   WhatToInstall();
        case TRefusal::TKind::TooOld:
            return library +
                   " слишком старая: в ней нет fb_get_master_interface, а программе нужен клиент Firebird 3 "
                   "или новее. " +
                   WhatToInstall();
        // Leaves the switch for the general text below, the only one built from the system's error
        // code.
        case TRefusal::TKind::NotLoaded:
            break;
    }
    std::string text = library + " не загружена: " + SysErrorMessage(static_cast<int>(refusal.Error)) +
                       " (ошибка " + std::to_string(refusal.Error) + ").";
    // The file is there, so a library it needs is not.
    if (refusal.Error == ERROR_MOD_NOT_FOUND) text += " Рядом с ней нет нужных ей библиотек.";
    return text + " " + WhatToInstall();
}

// A folder that happens to bear the library's name does not count.
bool IsFile(const std::wstring& name) {
    const DWORD attributes = GetFileAttributesW(name.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

// `name` has to be a full path: both ways of loading look for the library's own dependencies
// starting from its folder, which they take from this path.
HMODULE LoadByFullName(const std::wstring& name, TDependencySearch search) {
    if (search == TDependencySearch::SafeFolders)
        return LoadLibraryExW(name.c_str(), nullptr,
                              LOAD_LIBRARY_SEARCH_DLL_LOAD_DIR | LOAD_LIBRARY_SEARCH_DEFAULT_DIRS);
    // The current folder leaves the classic search order for the whole process: the program never
    // wants a library from there.
    SetDllDirectoryW(L"");
    return LoadLibraryExW(name.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
}

}  // namespace

TDependencySearch AvailableDependencySearch() {
    // The LOAD_LIBRARY_SEARCH_ flags came to Windows together with AddDllDirectory, so finding
    // that function shows that they can be used. The module handle is not counted and needs no
    // FreeLibrary.
    const HMODULE kernel = GetModuleHandleW(L"kernel32.dll");
    return kernel && GetProcAddress(kernel, "AddDllDirectory") ? TDependencySearch::SafeFolders
                                                               : TDependencySearch::AlteredPath;
}

TLoadedClientLibrary LoadFirstClientLibrary(const std::vector<std::string>& places,
                                            TDependencySearch search) {
    std::optional<TRefusal> firstRefusal;
    const auto refuse = [&](const std::string& place, TRefusal::TKind kind, DWORD error) {
        // Later refusals do not replace the first: with a library of the wrong bitness in the
        // first place and one too old in the second, the user reads about the first.
        if (!firstRefusal) firstRefusal = TRefusal{place, kind, error};
    };
    for (const std::string& place : places) {
        const std::wstring name = WidePath(place);
        if (!IsFile(name)) continue;
        const HMODULE library = LoadByFullName(name, search);
        if (!library) {
            // Read straight after the failed load, before another system call can overwrite it.
            const DWORD error = winapi::GetLastError();
            refuse(place, error == kWrongBitness ? TRefusal::TKind::WrongBitness : TRefusal::TKind::NotLoaded,
                   error);
            continue;
        }
        // The library stays loaded for good: the client runs threads of its own.
        if (const FARPROC entry = GetProcAddress(library, "fb_get_master_interface"))
            return {reinterpret_cast<TMasterEntry>(reinterpret_cast<void (*)()>(entry)), place};
        // Only a library that is turned down gets unloaded; the one returned keeps its reference.
        FreeLibrary(library);
        refuse(place, TRefusal::TKind::TooOld, 0);
    }
    if (firstRefusal) throw Exception(RefusalText(*firstRefusal));
    throw Exception(
        "Не найдена клиентская библиотека Firebird fbclient.dll: её нет ни рядом с программой, ни в папке "
        "Firebird, которую называет реестр, ни в системной папке. " +
        WhatToInstall());
}

}  // namespace detail
