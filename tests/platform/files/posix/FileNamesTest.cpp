/*
 * Checks how names are split, joined and made full on Linux. These functions work on the text of
 * the name: the paths under /opt need not exist. Full names are compared with fixed results, and
 * relative ones with the current folder as getcwd reports it.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <memory>
#include <string>
#include <utility>

#include "platform/files/FileSystem.h"

// Linux names: "/" alone ends a folder.

namespace {

TEST(FileNames, PartsOfANameUseTheSlash) {
    EXPECT_EQ(PathDelim, '/');
    EXPECT_EQ(ExtractFilePath("/opt/prog/RaruduzUZ.log"), "/opt/prog/");
    EXPECT_EQ(ExtractFilePath("RaruduzUZ.log"), "");
    EXPECT_EQ(ExtractFileName("/opt/prog/RaruduzUZ.log"), "RaruduzUZ.log");
    EXPECT_EQ(ExtractFileExt("/opt/prog/RaruduzUZ.log007"), ".log007");
    // The dot belongs to a folder, so it starts no extension.
    EXPECT_EQ(ExtractFileExt("/opt/my.prog/log"), "");
    EXPECT_EQ(ChangeFileExt("/opt/a.log", ".txt"), "/opt/a.txt");
    EXPECT_EQ(IncludeTrailingPathDelimiter("/opt"), "/opt/");
}

TEST(FileNames, ExpandResolvesDotsAndEmptyPartsAndKeepsCleanNames) {
    // In the first case "." vanishes and ".." takes "prog" with it. A closing slash survives, so
    // "/opt/./" gives "/opt/" but "/opt/." gives "/opt". Going up from the root stays there, and
    // "..log" and "..." are ordinary names.
    const std::pair<const char*, const char*> cases[] = {
        {"/opt/./prog/../log/a.log", "/opt/log/a.log"},
        {"/opt/prog/a.log", "/opt/prog/a.log"},
        {"/opt/prog/", "/opt/prog/"},
        {"/", "/"},
        {"/.hidden/..log/...", "/.hidden/..log/..."},
        {"//opt//a.log", "/opt/a.log"},
        {"/opt/a.log/", "/opt/a.log/"},
        {"/opt//", "/opt/"},
        {"/opt/.", "/opt"},
        {"/opt/prog/..", "/opt"},
        {"/..", "/"},
        {"/../opt", "/opt"},
        {"/opt/./", "/opt/"},
    };
    for (const auto& [name, expanded] : cases) EXPECT_EQ(ExpandFileName(name), expanded) << name;
    // With a null buffer getcwd allocates the result itself, so it has to be released by free.
    std::unique_ptr<char, decltype(&free)> cwd(getcwd(nullptr, 0), &free);
    EXPECT_EQ(ExpandFileName("a.log"), IncludeTrailingPathDelimiter(cwd.get()) + "a.log");
    EXPECT_EQ(ExpandFileName("./a.log"), IncludeTrailingPathDelimiter(cwd.get()) + "a.log");
}

}  // namespace
