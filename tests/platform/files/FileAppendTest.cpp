// Appending by several writers at once, and holding a shared file alone for a while.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "platform/files/FileStream.h"
#include "tests/platform/files/TempFolder.h"

namespace {

constexpr uint16_t kShared = fmOpenReadWrite | fmShareDenyNone;

std::string Contents(const std::string& fileName) {
    std::ifstream in(fileName, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(FileAppend, AppendsAtTheRealEndWhereverTheStreamStood) {
    ScratchFolder folder;
    const std::string name = folder / "a.log";
    TFileStream(name, fmCreate).WriteBuffer("old\r\n", 5);
    TFileStream first(name, kShared);
    TFileStream second(name, kShared);
    first.Seek(0, TSeekOrigin::soEnd);  // as a writer that was stopped before its write
    second.AppendBuffer("second\r\n", 8);
    EXPECT_EQ(first.AppendBuffer("first\r\n", 7), 13);
    EXPECT_EQ(first.Position(), 20);
    EXPECT_EQ(Contents(name), "old\r\nsecond\r\nfirst\r\n");
}

TEST(FileAppend, WritersOfTwoProcessesNeverSplitOrCoverALine) {
    ScratchFolder folder;
    const std::string name = folder / "a.log";
    TFileStream(name, fmCreate);
    constexpr int kLines = 3000;
    // Lines of different lengths, each written by one append of a stream that stays open.
    const auto writeLines = [&](char writer) {
        TFileStream stream(name, kShared);
        for (int i = 0; i < kLines; ++i) {
            const std::string line = std::string(1 + i % 97, writer) + " " + std::to_string(i) + "\r\n";
            stream.AppendBuffer(line.data(), static_cast<int64_t>(line.size()));
        }
    };
    const pid_t child = fork();
    if (child == 0) {
        writeLines('c');
        _exit(0);
    }
    writeLines('p');
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_EQ(status, 0);

    std::map<char, int> next{{'c', 0}, {'p', 0}};
    std::istringstream lines(Contents(name));
    for (std::string line; std::getline(lines, line);) {
        ASSERT_FALSE(line.empty());
        const char writer = line[0];
        ASSERT_TRUE(writer == 'c' || writer == 'p') << line;
        const int i = next[writer]++;
        EXPECT_EQ(line, std::string(1 + i % 97, writer) + " " + std::to_string(i) + "\r") << line;
    }
    EXPECT_EQ(next['c'], kLines);
    EXPECT_EQ(next['p'], kLines);
}

TEST(FileAppend, ShortAppendLeavesNoPartLine) {
    ScratchFolder folder;
    const std::string name = folder / "a.log";
    const std::string before = std::string(4000, 'x') + "\r\n";
    TFileStream(name, fmCreate).WriteBuffer(before.data(), static_cast<int64_t>(before.size()));
    rlimit old{};
    getrlimit(RLIMIT_FSIZE, &old);
    const sighandler_t oldHandler = signal(SIGXFSZ, SIG_IGN);
    rlimit limit = old;
    limit.rlim_cur = before.size() + 10;
    setrlimit(RLIMIT_FSIZE, &limit);
    {
        TFileStream stream(name, kShared);
        const std::string line = "a line longer than the room that is left\r\n";
        EXPECT_THROW(stream.AppendBuffer(line.data(), static_cast<int64_t>(line.size())), EWriteError);
    }
    setrlimit(RLIMIT_FSIZE, &old);
    signal(SIGXFSZ, oldHandler);
    EXPECT_EQ(Contents(name), before);
}

TEST(FileAppend, SharedFileIsHeldAloneOnceTheOthersLetGo) {
    ScratchFolder folder;
    const std::string name = folder / "a.log";
    TFileStream(name, fmCreate);
    TFileStream trimmer(name, kShared);
    {
        TFileStream other(name, kShared);
        const auto start = std::chrono::steady_clock::now();
        EXPECT_FALSE(trimmer.HoldAlone(100));
        EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(100));
    }
    EXPECT_TRUE(trimmer.HoldAlone(0));
    try {
        TFileStream late(name, kShared);
        ADD_FAILURE() << "opened while the file was held alone";
    } catch (const EFOpenError& error) {
        EXPECT_EQ(error.ErrorCode(), ERROR_SHARING_VIOLATION);
    }
}

}  // namespace
