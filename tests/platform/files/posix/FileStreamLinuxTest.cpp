/*
 * Checks the stream layer against Linux features that could make it write to the wrong place or
 * leave half a write: symbolic links, a device that is always full, and a limit on file size. The
 * link tests use one link to a real file and one to nothing, then check that the first target kept
 * its content and the second was not created. The size test changes settings of the whole process
 * and puts them back before it ends.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>

#include <string>

#include "platform/files/FileStream.h"
#include "platform/files/FileSystem.h"
#include "platform/sysutils/SystemError.h"
#include "tests/platform/files/TempFolder.h"
#include "tests/support/system/FileBytes.h"

// What the file layer does with Linux's symbolic links, devices and file size limits.

namespace {

TEST(FileStream, ExclusiveCreateNeverFollowsALink) {
    ScratchFolder folder;
    WriteBytes(folder / "victim", "victim's content");
    ASSERT_EQ(symlink((folder / "victim").c_str(), (folder / "link").c_str()), 0);
    ASSERT_EQ(symlink((folder / "nowhere").c_str(), (folder / "dangling").c_str()), 0);
    // A dangling link is the subtler case: a create that followed it would find no file and make
    // "nowhere".
    for (const char* name : {"link", "dangling"}) {
        try {
            TFileStream stream(folder / name, fmCreate | fmExclusive);
            ADD_FAILURE() << "created over " << name;
        } catch (const EFCreateError& error) {
            EXPECT_EQ(error.ErrorCode(), ERROR_FILE_EXISTS) << name;
        }
    }
    EXPECT_EQ(ReadBytes(folder / "victim"), "victim's content");
    EXPECT_FALSE(FileExists(folder / "nowhere"));
}

TEST(FileStream, NoFollowRefusesALinkAsTheLastPartOnly) {
    ScratchFolder folder;
    WriteBytes(folder / "victim", "victim's content");
    ASSERT_EQ(symlink((folder / "victim").c_str(), (folder / "link").c_str()), 0);
    ASSERT_EQ(symlink((folder / "nowhere").c_str(), (folder / "dangling").c_str()), 0);
    for (const char* name : {"link", "dangling"}) {
        // fmCreate is among the modes because following the link would empty the victim, not just
        // open it.
        for (const uint16_t mode : {fmOpenRead, fmOpenReadWrite, fmCreate}) {
            EXPECT_THROW(TFileStream(folder / name, mode | fmShareDenyNone | fmNoFollow), EFileStreamError)
                << name << " opened in mode " << mode;
        }
    }
    EXPECT_EQ(ReadBytes(folder / "victim"), "victim's content");
    EXPECT_FALSE(FileExists(folder / "nowhere"));
    // A link among the folders on the way is followed as before.
    ASSERT_EQ(symlink(folder.Path().c_str(), (folder / "via").c_str()), 0);
    // "via" is a link to the scratch folder itself, and the last part, "victim", is a plain file,
    // so fmNoFollow has nothing to refuse. The one byte written turns "victim's" into "Victim's".
    TFileStream(folder / "via/victim", fmOpenReadWrite | fmShareDenyNone | fmNoFollow).WriteBuffer("V", 1);
    EXPECT_EQ(ReadBytes(folder / "victim"), "Victim's content");
}

TEST(FileStream, WritingToAFullDiskFailsWithDiskFull) {
    if (access("/dev/full", W_OK) != 0) GTEST_SKIP() << "no /dev/full";
    TFileStream stream("/dev/full", fmOpenWrite | fmShareDenyNone);
    // Write reports the failure as a count of 0, while WriteBuffer throws with the code.
    EXPECT_EQ(stream.Write("x", 1), 0);
    try {
        stream.WriteBuffer("x", 1);
        FAIL() << "write to a full disk succeeded";
    } catch (const EWriteError& error) {
        EXPECT_EQ(error.ErrorCode(), ERROR_DISK_FULL);
    }
}

TEST(FileAppend, ShortAppendLeavesNoPartLine) {
    ScratchFolder folder;
    const std::string name = folder / "a.log";
    const std::string before = std::string(4000, 'x') + "\r\n";
    WriteBytes(name, before);
    rlimit old{};
    getrlimit(RLIMIT_FSIZE, &old);
    // By default SIGXFSZ ends the process. With the signal ignored, the write beyond the limit
    // fails with an error that the stream can report.
    const sighandler_t oldHandler = signal(SIGXFSZ, SIG_IGN);
    rlimit limit = old;
    // The file has 4002 bytes and may grow to 4012, but the line needs 42. Ten bytes of it can
    // reach the disk, and the append has to take them back. Only the soft limit is lowered, so it
    // can be raised again without privileges.
    limit.rlim_cur = before.size() + 10;
    setrlimit(RLIMIT_FSIZE, &limit);
    {
        TFileStream stream(name, fmOpenReadWrite | fmShareDenyNone);
        const std::string line = "a line longer than the room that is left\r\n";
        EXPECT_THROW(stream.AppendBuffer(line.data(), static_cast<int64_t>(line.size()), 0), EWriteError);
    }
    // The limit and the signal handler belong to the whole process, so they are restored before
    // later tests write files. EXPECT_THROW does not leave the function on failure, so this point
    // is still reached.
    setrlimit(RLIMIT_FSIZE, &old);
    signal(SIGXFSZ, oldHandler);
    EXPECT_EQ(ReadBytes(name), before);
}

}  // namespace
