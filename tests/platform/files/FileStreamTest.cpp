/*
 * Checks TFileStream on real files: creating, positioning, resizing, copying and the errors it
 * throws. Most tests write known bytes with WriteBytes, act through a stream and compare the file
 * by ReadBytes, so the result is judged apart from the stream's own idea of it. Read may return
 * fewer bytes than asked, while ReadBuffer throws unless it gets the full count.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/files/FileStream.h"
#include "platform/files/FileSystem.h"
#include "platform/sysutils/SystemError.h"
#include "tests/platform/files/TempFolder.h"
#include "tests/support/system/FileBytes.h"

namespace {

TEST(FileStream, CreateEmptiesAnExistingFile) {
    ScratchFolder folder;
    WriteBytes(folder / "a.log", "old content");
    {
        TFileStream stream(folder / "a.log", fmCreate);
        EXPECT_EQ(stream.Size(), 0);
        stream.WriteBuffer("new\r\n", 5);
    }
    EXPECT_EQ(ReadBytes(folder / "a.log"), "new\r\n");
}

TEST(FileStream, ExclusiveCreateMakesOnlyNewFiles) {
    ScratchFolder folder;
    WriteBytes(folder / "old", "old content");
    // Two things matter besides the error code: the exception is EFCreateError, and the refused
    // create leaves the old content as it was.
    try {
        TFileStream stream(folder / "old", fmCreate | fmExclusive);
        ADD_FAILURE() << "created over an existing file";
    } catch (const EFCreateError& error) {
        EXPECT_EQ(error.ErrorCode(), ERROR_FILE_EXISTS);
    }
    EXPECT_EQ(ReadBytes(folder / "old"), "old content");
    TFileStream(folder / "new", fmCreate | fmExclusive).WriteBuffer("new", 3);
    EXPECT_EQ(ReadBytes(folder / "new"), "new");
}

TEST(FileStream, SeeksReadsAndWritesAtThePosition) {
    ScratchFolder folder;
    WriteBytes(folder / "a.log", "0123456789");
    TFileStream stream(folder / "a.log", fmOpenReadWrite | fmShareDenyNone);
    // Three bytes before the end of ten is position 7. The read of 8 then returns the 3 bytes
    // left, and the next one returns 0 rather than throwing.
    EXPECT_EQ(stream.Seek(-3, TSeekOrigin::soEnd), 7);
    char buffer[8] = {};
    EXPECT_EQ(stream.Read(buffer, 8), 3);
    EXPECT_EQ(std::string(buffer, 3), "789");
    EXPECT_EQ(stream.Read(buffer, 8), 0);
    EXPECT_EQ(stream.Seek(2, TSeekOrigin::soBeginning), 2);
    EXPECT_EQ(stream.Seek(1, TSeekOrigin::soCurrent), 3);
    // Written at position 3, the two bytes replace "34" and leave the position at 5.
    stream.WriteBuffer("ab", 2);
    EXPECT_EQ(stream.Position(), 5);
    // Only 5 bytes follow position 5, so a demand for 8 cannot be met.
    EXPECT_THROW(stream.ReadBuffer(buffer, 8), EReadError);
    EXPECT_THROW(stream.Seek(-1, TSeekOrigin::soBeginning), EStreamError);
    EXPECT_EQ(ReadBytes(folder / "a.log"), "012ab56789");
}

TEST(FileStream, SetSizeCutsAndExtendsAndMovesThePosition) {
    ScratchFolder folder;
    WriteBytes(folder / "a.log", "0123456789");
    TFileStream stream(folder / "a.log", fmOpenReadWrite | fmShareDenyNone);
    // The position was 0 and lands on the new end, 4.
    stream.SetSize(4);
    EXPECT_EQ(stream.Size(), 4);
    EXPECT_EQ(stream.Position(), 4);
    stream.SetSize(6);
    // The bytes gained by extending from 4 to 6 read as zeros. The length is passed to std::string
    // because the literal would otherwise end at its first zero.
    EXPECT_EQ(ReadBytes(folder / "a.log"), std::string("0123\0\0", 6));
    EXPECT_THROW(stream.SetSize(-1), EStreamError);
}

TEST(FileStream, CopyFromMovesTheRestOrTheWholeSource) {
    ScratchFolder folder;
    WriteBytes(folder / "src", std::string(200000, 'x') + "tail");
    TFileStream source(folder / "src", fmOpenRead | fmShareDenyNone);
    TFileStream target(folder / "dst", fmCreate);
    // The source holds 200004 bytes, so from here exactly the 4 bytes of "tail" remain.
    source.Seek(200000, TSeekOrigin::soBeginning);
    EXPECT_EQ(target.CopyFrom(source, 4), 4);
    // Position 3 shows that a count of 0 goes back to the start: 200004 bytes are copied, not
    // 200001. With the 4 from before, the target comes to 200008.
    source.Seek(3, TSeekOrigin::soBeginning);
    EXPECT_EQ(target.CopyFrom(source, 0), 200004);  // 0: all of it, from the start
    EXPECT_EQ(target.Size(), 200008);
    EXPECT_THROW(target.CopyFrom(source, 1), EReadError);  // source is at its end
}

TEST(FileStream, FailuresCarryTheirCodeAndTheFullName) {
    ScratchFolder folder;
    // Catches the common base class of open and create failures, so one helper serves both; the
    // message text tells them apart. The expected message carries the name as ExpandFileName gives
    // it.
    const auto expectOpenFailure = [](const std::string& name, uint16_t mode, int code,
                                      const std::string& text) {
        try {
            TFileStream stream(name, mode);
            ADD_FAILURE() << "opened " << name;
        } catch (const EFileStreamError& error) {
            EXPECT_EQ(error.ErrorCode(), code) << name;
            EXPECT_EQ(error.Message(), text + "\"" + ExpandFileName(name) + "\". " + SysErrorMessage(code));
        }
    };
    expectOpenFailure(folder / "missing.log", fmOpenReadWrite | fmShareDenyNone, ERROR_FILE_NOT_FOUND,
                      "Cannot open file ");
    // Here a folder on the way is missing, not the file itself, which has its own code.
    expectOpenFailure(folder / "no/such/folder.log", fmCreate, ERROR_PATH_NOT_FOUND, "Cannot create file ");
    // A folder is refused in every mode, with the same code whichever check finds it out.
    for (const uint16_t mode : {fmOpenRead, fmOpenWrite, fmOpenReadWrite})
        expectOpenFailure(folder.Path(), mode | fmShareDenyNone, ERROR_ACCESS_DENIED, "Cannot open file ");
    expectOpenFailure(folder.Path(), fmCreate, ERROR_ACCESS_DENIED, "Cannot create file ");
    // The helper accepts any EFileStreamError, so the exact type of an open failure is checked
    // separately.
    EXPECT_THROW(TFileStream(folder / "missing.log", fmOpenRead), EFOpenError);
}

}  // namespace
