/*
 * Checks that a trim in place, run while a symbolic link sits at its temporary name, still trims
 * the log, leaves the link's target alone and leaves nothing at that name.
 */
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "logger/detail/LogTrimHead.h"
#include "platform/files/FileSystem.h"
#include "tests/logger/limits/LogTrimInPlaceFixture.h"

// A symbolic link planted where a trim puts its temporary file: Linux's shared temporary folders let
// another user try that.

namespace {

TEST_F(LogTrimInPlaceTest, LinkPlantedAtTheTemporaryNameIsNeitherFollowedNorKept) {
    const std::size_t line = LineLen();
    const std::size_t p0 = kFinalSize - kMaxSize;
    const std::string temp = detail::TrimTempFileName(logName_);
    const std::string victim = InFolder("victim.txt");
    for (const bool targetExists : {true, false}) {
        SCOPED_TRACE(targetExists ? "link to an existing file" : "dangling link");
        if (targetExists) WriteBytes(victim, "not the log's to touch");
        ASSERT_EQ(symlink(victim.c_str(), temp.c_str()), 0);
        // The fillers stop one line short of kFinalSize, so the logged line fills it and the
        // oldest p0 bytes have to go.
        const std::string before = CraftAndLog(Filler(p0, 'a') + Filler(kFinalSize - p0 - line, 'b'));
        EXPECT_EQ(ReadBytes(logName_).substr(0, kMaxSize - line), before.substr(p0));
        EXPECT_EQ(ReadBytes(victim), targetExists ? "not the log's to touch" : "");
        EXPECT_EQ(FileExists(victim), targetExists);
        // lstat looks at the link itself, so a link left dangling would still be found.
        struct stat entry {};
        EXPECT_NE(lstat(temp.c_str(), &entry), 0);
        // Gone before the second round, whose link has to dangle.
        DeleteFile(victim);
    }
}

}  // namespace
