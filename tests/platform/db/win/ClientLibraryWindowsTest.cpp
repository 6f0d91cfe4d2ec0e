// Loading the Firebird client on Windows: by full names only, beside the program, from the
// installation the registry names (its WOW64 folder for a 32-bit program on 64-bit Windows), then
// from the system folder; and a Russian message naming fbclient.dll when the library is missing,
// of the other bitness or too old. The stand-ins are small DLLs the test build makes.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/db/detail/FbClientLibrary.h"
#include "platform/db/win/ClientLibraryLoader.h"
#include "platform/db/win/ClientLibraryPlaces.h"
#include "platform/sysutils/Exception.h"
#include "platform/sysutils/System.h"
#include "platform/sysutils/win/WideText.h"
#include "tests/support/system/ScratchFolder.h"

using detail::TDependencySearch;

namespace {

// A stand-in of the test build, named fbclient.dll in a folder of its own beside the test program.
std::string StandIn(const std::string& kind) {
    return ProgramFolder() + "stand-ins\\" + kind + "\\fbclient.dll";
}

const std::string kBitness = sizeof(void*) == 8 ? "64-битный" : "32-битный";

// The message of a load that found no usable client among `places`.
std::string Refusal(const std::vector<std::string>& places, TDependencySearch search) {
    try {
        const detail::TLoadedClientLibrary loaded = detail::LoadFirstClientLibrary(places, search);
        ADD_FAILURE() << "loaded " << loaded.FileName;
    } catch (const Exception& e) {
        return e.Message();
    }
    return {};
}

bool Contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

class ClientLibraryLoadTest : public ::testing::TestWithParam<TDependencySearch> {};

}  // namespace

TEST(ClientLibraryPlacesTest, BesideTheProgramThenTheInstallationThenItsWow64FolderThenTheSystemFolder) {
    detail::TClientLibraryFolders folders;
    folders.ProgramFolder = "D:\\Station\\";
    folders.InstanceFolder = "C:\\Program Files (x86)\\Firebird\\Firebird_3_0\\";
    folders.Wow64InstanceFolder = "C:\\Program Files\\Firebird\\Firebird_3_0\\";
    folders.SystemFolder = "C:\\Windows\\system32\\";
    EXPECT_EQ(detail::ClientLibraryPlaces(folders, "fbclient.dll"),
              (std::vector<std::string>{"D:\\Station\\fbclient.dll",
                                        "C:\\Program Files (x86)\\Firebird\\Firebird_3_0\\fbclient.dll",
                                        "C:\\Program Files (x86)\\Firebird\\Firebird_3_0\\bin\\fbclient.dll",
                                        "C:\\Program Files\\Firebird\\Firebird_3_0\\WOW64\\fbclient.dll",
                                        "C:\\Windows\\system32\\fbclient.dll"}));

    // Without an installation only the program's and the system's folders remain; a program that
    // lies in the installation's folder is looked for there once.
    folders.InstanceFolder = "";
    folders.Wow64InstanceFolder = "";
    EXPECT_EQ(detail::ClientLibraryPlaces(folders, "fbclient.dll"),
              (std::vector<std::string>{"D:\\Station\\fbclient.dll", "C:\\Windows\\system32\\fbclient.dll"}));
    folders.InstanceFolder = "d:\\station\\";
    EXPECT_EQ(detail::ClientLibraryPlaces(folders, "fbclient.dll").size(), 3u);
}

TEST(ClientLibraryPlacesTest, ThisComputersFoldersAreFullNames) {
    const detail::TClientLibraryFolders folders = detail::CurrentClientLibraryFolders();
    EXPECT_EQ(folders.ProgramFolder, ProgramFolder());
    ASSERT_GE(folders.SystemFolder.size(), 4u);
    EXPECT_EQ(folders.SystemFolder.substr(1, 2), ":\\") << folders.SystemFolder;
    EXPECT_EQ(folders.SystemFolder.back(), '\\');
    // Only a 32-bit program looks into the 64-bit view of the registry.
    if (sizeof(void*) == 8) {
        EXPECT_EQ(folders.Wow64InstanceFolder, "");
    }
    for (const std::string& place : detail::ClientLibraryPlaces(folders, "fbclient.dll"))
        EXPECT_EQ(place.substr(1, 2), ":\\") << place;
}

namespace {

// A key of this test's own in the registry, removed at the end; HKEY_LOCAL_MACHINE\SOFTWARE has a
// 32-bit and a 64-bit view, as on a station.
class TTestRegistryKey {
public:
    explicit TTestRegistryKey(REGSAM view)
        : FName(L"SOFTWARE\\RaruduzTest" + std::to_wstring(GetCurrentProcessId())), FView(view) {
        EXPECT_EQ(RegCreateKeyExW(HKEY_LOCAL_MACHINE, FName.c_str(), 0, nullptr, 0, KEY_SET_VALUE | FView,
                                  nullptr, &FKey, nullptr),
                  0);
    }
    ~TTestRegistryKey() {
        RegCloseKey(FKey);
        RegDeleteKeyExW(HKEY_LOCAL_MACHINE, FName.c_str(), FView, 0);
    }
    TTestRegistryKey(const TTestRegistryKey&) = delete;
    TTestRegistryKey& operator=(const TTestRegistryKey&) = delete;

    void Set(const wchar_t* value, DWORD type, const std::wstring& text) const {
        RegSetValueExW(FKey, value, 0, type, reinterpret_cast<const BYTE*>(text.c_str()),
                       static_cast<DWORD>((text.size() + 1) * sizeof(wchar_t)));
    }
    void SetNumber(const wchar_t* value, DWORD number) const {
        RegSetValueExW(FKey, value, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&number), sizeof number);
    }
    const wchar_t* Name() const { return FName.c_str(); }

private:
    std::wstring FName;
    REGSAM FView;
    HKEY FKey = nullptr;
};

}  // namespace

TEST(ClientLibraryPlacesTest, TheRegistryNamesTheInstallationsFolderInTheViewAskedFor) {
    const TTestRegistryKey key(KEY_WOW64_64KEY);
    key.Set(L"DefaultInstance", REG_SZ, L"C:\\Program Files\\Firebird\\Firebird_3_0");
    key.Set(L"Expanded", REG_EXPAND_SZ, L"%SystemRoot%\\Firebird\\");
    key.SetNumber(L"Number", 3);

    using detail::RegistryFolder;
    EXPECT_EQ(RegistryFolder(HKEY_LOCAL_MACHINE, key.Name(), L"DefaultInstance", KEY_WOW64_64KEY),
              "C:\\Program Files\\Firebird\\Firebird_3_0\\");
    const std::string expanded = RegistryFolder(HKEY_LOCAL_MACHINE, key.Name(), L"Expanded", KEY_WOW64_64KEY);
    EXPECT_EQ(expanded.find('%'), std::string::npos) << expanded;
    EXPECT_TRUE(expanded.ends_with("\\Firebird\\")) << expanded;
    EXPECT_EQ(RegistryFolder(HKEY_LOCAL_MACHINE, key.Name(), L"Number", KEY_WOW64_64KEY), "");
    EXPECT_EQ(RegistryFolder(HKEY_LOCAL_MACHINE, key.Name(), L"Missing", KEY_WOW64_64KEY), "");
    // The 32-bit view is another key: a 32-bit Firebird's installation is not a 64-bit one's.
    EXPECT_EQ(RegistryFolder(HKEY_LOCAL_MACHINE, key.Name(), L"DefaultInstance", KEY_WOW64_32KEY), "");
}

TEST_P(ClientLibraryLoadTest, TheFirstUsableClientIsLoadedByItsFullName) {
    const TScratchFolder scratch("client");
    const detail::TLoadedClientLibrary loaded = detail::LoadFirstClientLibrary(
        {(scratch / "fbclient.dll"), StandIn("old"), StandIn("current")}, GetParam());
    EXPECT_EQ(loaded.FileName, StandIn("current"));
    EXPECT_NE(loaded.Entry, nullptr);
}

TEST_P(ClientLibraryLoadTest, AMissingLibraryIsNamedWithWhatToInstall) {
    const TScratchFolder scratch("client");
    // A folder of that name is no library either.
    CreateDirectoryW(Utf8ToWide((scratch / "fbclient.dll")).c_str(), nullptr);
    const std::string message =
        Refusal({(scratch / "fbclient.dll"), (scratch / "bin\\fbclient.dll")}, GetParam());
    EXPECT_TRUE(message.starts_with("Не найдена клиентская библиотека Firebird fbclient.dll")) << message;
    EXPECT_TRUE(Contains(message, "Установите " + kBitness + " клиент Firebird 3 или новее")) << message;
}

TEST_P(ClientLibraryLoadTest, ALibraryOfTheOtherBitnessIsNamedWithError193) {
    const std::string message = Refusal({StandIn("other-bitness")}, GetParam());
    EXPECT_EQ(message,
              "Клиентская библиотека Firebird " + StandIn("other-bitness") +
                  " другой разрядности (ошибка 193), а программе нужна " + kBitness + ". Установите " +
                  kBitness +
                  " клиент Firebird 3 или новее (той же разрядности, что и программа) или положите его "
                  "fbclient.dll рядом с программой.");
}

TEST_P(ClientLibraryLoadTest, AClientOlderThanFirebird3IsNamedAsTooOld) {
    const TScratchFolder scratch("client");
    const std::string message = Refusal({(scratch / "fbclient.dll"), StandIn("old")}, GetParam());
    EXPECT_TRUE(message.starts_with("Клиентская библиотека Firebird " + StandIn("old") +
                                    " слишком старая: в ней нет fb_get_master_interface"))
        << message;
    EXPECT_TRUE(Contains(message, "Установите " + kBitness + " клиент Firebird 3 или новее")) << message;
    // The first refusal is the one reported.
    EXPECT_TRUE(Contains(Refusal({StandIn("old"), StandIn("other-bitness")}, GetParam()), "слишком старая"));
}

INSTANTIATE_TEST_SUITE_P(DependencySearches, ClientLibraryLoadTest,
                         ::testing::Values(TDependencySearch::SafeFolders, TDependencySearch::AlteredPath),
                         [](const auto& info) {
                             return info.param == TDependencySearch::SafeFolders ? "SafeFolders"
                                                                                 : "AlteredPath";
                         });

TEST(FbClientLibraryTest, ANameWithAFolderIsLoadedFromThatFolderAlone) {
    EXPECT_EQ(detail::LoadClientLibrary(StandIn("current")).FileName, StandIn("current"));
    try {
        detail::TFbClientLibrary library(StandIn("old"));
        FAIL() << "a client without its entry point loaded";
    } catch (const Exception& e) {
        EXPECT_TRUE(Contains(e.Message(), StandIn("old"))) << e.Message();
    }
}

TEST(FbClientLibraryTest, WindowsHasTheSafeSearchOfDependencies) {
    // Wine, as Windows 8 and later (and 7 with KB2533623), offers the search without the current folder.
    EXPECT_EQ(detail::AvailableDependencySearch(), TDependencySearch::SafeFolders);
}
