// Appending by several writers at once, and holding a shared file against appends for a while.

#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <sstream>
#include <string>

#include "platform/files/FileStream.h"
#include "platform/sysutils/System.h"
#include "platform/sysutils/SystemError.h"
#include "tests/platform/files/TempFolder.h"
#include "tests/support/system/FileBytes.h"
#include "tests/support/system/TestChild.h"

namespace {

constexpr uint16_t kShared = fmOpenReadWrite | fmShareDenyNone;
constexpr int kLines = 3000;

int64_t Append(TFileStream& stream, const std::string& bytes, int32_t timeoutMs = 0) {
    return stream.AppendBuffer(bytes.data(), static_cast<int64_t>(bytes.size()), timeoutMs);
}

// The line number `i` of a writer: lines of different lengths.
std::string WriterLine(char writer, int i) {
    return std::string(1 + i % 97, writer) + " " + std::to_string(i) + "\r\n";
}

// Appends kLines lines to the file of the first argument, each by one append of a stream that stays
// open, as the writer named by the second argument's letter.
TEST_CHILD_ROLE(AppendLines) {
    TFileStream stream(arguments.at(0), kShared);
    SignalReady();
    for (int i = 0; i < kLines; ++i) Append(stream, WriterLine(arguments.at(1)[0], i), 60000);
    return 0;
}

// Holds the file of the first argument against appends until it is killed.
TEST_CHILD_ROLE(HoldAgainstAppends) {
    TFileStream stream(arguments.at(0), kShared);
    if (!stream.HoldAgainstAppends(0)) return 2;
    SignalReady();
    for (;;) Sleep(1000);
}

// The error code an append fails with; 0 when it succeeds.
int AppendError(TFileStream& stream, const std::string& bytes, int32_t timeoutMs) {
    try {
        Append(stream, bytes, timeoutMs);
        return 0;
    } catch (const EWriteError& error) {
        return error.ErrorCode();
    }
}

TEST(FileAppend, AppendsAtTheRealEndWhereverTheStreamStood) {
    ScratchFolder folder;
    const std::string name = folder / "a.log";
    WriteBytes(name, "old\r\n");
    TFileStream first(name, kShared);
    TFileStream second(name, kShared);
    first.Seek(0, TSeekOrigin::soEnd);  // as a writer that was stopped before its write
    Append(second, "second\r\n");
    EXPECT_EQ(Append(first, "first\r\n"), 13);
    EXPECT_EQ(first.Position(), 20);
    EXPECT_EQ(ReadBytes(name), "old\r\nsecond\r\nfirst\r\n");
}

TEST(FileAppend, WritersOfTwoProcessesNeverSplitOrCoverALine) {
    ScratchFolder folder;
    const std::string name = folder / "a.log";
    WriteBytes(name, "");
    TTestChild child("AppendLines", {name, "c"});
    ASSERT_TRUE(child.WaitReady());
    {
        TFileStream stream(name, kShared);
        for (int i = 0; i < kLines; ++i) Append(stream, WriterLine('p', i), 60000);
    }
    ASSERT_EQ(child.Join(), 0);

    std::map<char, int> next{{'c', 0}, {'p', 0}};
    std::istringstream lines(ReadBytes(name));
    for (std::string line; std::getline(lines, line);) {
        ASSERT_FALSE(line.empty());
        const char writer = line[0];
        ASSERT_TRUE(writer == 'c' || writer == 'p') << line;
        const int i = next[writer]++;
        EXPECT_EQ(line + "\n", WriterLine(writer, i)) << line;
    }
    EXPECT_EQ(next['c'], kLines);
    EXPECT_EQ(next['p'], kLines);
}

TEST(FileAppend, AHoldKeepsOtherAppendsOutButNoViewerOrOwnWriteAndEndsWithTheStream) {
    ScratchFolder folder;
    const std::string name = folder / "a.log";
    WriteBytes(name, "old\r\n");
    TFileStream other(name, kShared);
    {
        const TFileStream viewer(name, fmOpenRead | fmShareDenyNone);  // a reader never stands in the way
        TFileStream trimmer(name, kShared);
        ASSERT_TRUE(trimmer.HoldAgainstAppends(0));
        EXPECT_TRUE(trimmer.HoldAgainstAppends(0)) << "held already";

        const auto start = std::chrono::steady_clock::now();
        EXPECT_EQ(AppendError(other, "lost\r\n", 100), ERROR_LOCK_VIOLATION);
        EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(100));
        EXPECT_FALSE(other.HoldAgainstAppends(50)) << "two holds at once";
        // The holder itself still appends, and writes where it is.
        EXPECT_EQ(Append(trimmer, "own\r\n"), 5);
        trimmer.SetPosition(0);
        trimmer.WriteBuffer("OLD", 3);
        EXPECT_EQ(ReadBytes(name), "OLD\r\nown\r\n");
    }
    EXPECT_EQ(Append(other, "later\r\n"), 10);
    EXPECT_EQ(ReadBytes(name), "OLD\r\nown\r\nlater\r\n");
}

TEST(FileAppend, AppendsWaitForAHoldOfAnotherProcessThatEndsWithIt) {
    ScratchFolder folder;
    const std::string name = folder / "a.log";
    WriteBytes(name, "");
    TFileStream stream(name, kShared);
    TTestChild holder("HoldAgainstAppends", {name});
    ASSERT_TRUE(holder.WaitReady());
    EXPECT_EQ(AppendError(stream, "lost\r\n", 100), ERROR_LOCK_VIOLATION);
    EXPECT_FALSE(stream.HoldAgainstAppends(0));
    holder.Kill();
    holder.Join();
    // A holder that died keeps nothing held; the system may take a moment to let go.
    EXPECT_EQ(AppendError(stream, "kept\r\n", 10000), 0);
    EXPECT_EQ(ReadBytes(name), "kept\r\n");
}

}  // namespace
