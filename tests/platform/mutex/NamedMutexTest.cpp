#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "platform/files/FileStream.h"
#include "platform/mutex/NamedMutex.h"
#include "platform/sysutils/System.h"
#include "tests/platform/mutex/MutexTestSupport.h"
#include "tests/support/system/TestChild.h"

namespace {

// A counter in a file that several processes bump: read, yield, write back. Lost updates show at once
// when two holders overlap.
void BumpFileCounter(const std::string& fileName) {
    TFileStream file(fileName, fmOpenReadWrite | fmShareDenyNone);
    char digits[32] = {};
    const auto got = file.Read(digits, sizeof digits - 1);
    const long seen = got > 0 ? std::stol(std::string(digits, static_cast<size_t>(got))) : 0;
    std::this_thread::yield();
    const std::string next = std::to_string(seen + 1);
    file.SetSize(0);
    file.WriteBuffer(next.data(), static_cast<int64_t>(next.size()));
}

long FileCounter(const std::string& fileName) {
    TFileStream file(fileName, fmOpenRead | fmShareDenyNone);
    char digits[32] = {};
    const auto got = file.Read(digits, sizeof digits - 1);
    return got > 0 ? std::stol(std::string(digits, static_cast<size_t>(got))) : 0;
}

// Opens the mutex of the first argument at once with its siblings and bumps the counter file of the
// second argument under it, as often as the third says.
TEST_CHILD_ROLE(BumpUnderMutex) {
    int error = 0;
    auto mutex = TNamedMutex::Create(arguments.at(0), error);
    if (!mutex) return 2;
    for (int i = std::stoi(arguments.at(2)); i > 0; --i) {
        if (mutex->Wait() != TWaitResult::wrSignaled) return 3;
        BumpFileCounter(arguments.at(1));
        if (!mutex->Release()) return 4;
    }
    return 0;
}

// Takes the mutex of the first argument as often as the second says, signals, and holds it until
// it is killed.
TEST_CHILD_ROLE(HoldMutex) {
    int error = 0;
    auto mutex = TNamedMutex::Create(arguments.at(0), error);
    if (!mutex) return 2;
    for (int i = std::stoi(arguments.at(1)); i > 0; --i)
        if (mutex->Wait() != TWaitResult::wrSignaled) return 3;
    SignalReady();
    for (;;) Sleep(1000);
}

TEST_F(NamedMutexTest, SameThreadTakesItAgainThroughSecondHandleAndOthersWaitForBothReleases) {
    const std::string name = Name("recursive");
    auto first = Open(name);
    auto second = Open(name);
    ASSERT_EQ(first->Wait(), TWaitResult::wrSignaled);
    ASSERT_EQ(second->Wait(), TWaitResult::wrSignaled);

    std::atomic<int> stage{0};
    std::thread other([&] {
        auto third = Open(name);
        third->Wait();
        stage = stage.load() == 2 ? 3 : -1;  // must only get here after both releases
        third->Release();
    });
    EXPECT_TRUE(second->Release());
    stage = 1;
    std::this_thread::yield();
    stage = 2;
    EXPECT_TRUE(first->Release());
    other.join();
    EXPECT_EQ(stage.load(), 3);
    EXPECT_FALSE(first->Release()) << "released more often than taken";
}

TEST_F(NamedMutexTest, ProcessesCreatingItAtOnceShareOneMutex) {
    const std::string name = Name("race");
    const std::string counter = CounterFile();
    constexpr int kChildren = 6, kTimes = 200;
    std::vector<std::unique_ptr<TTestChild>> children;
    for (int i = 0; i < kChildren; ++i)
        children.push_back(std::make_unique<TTestChild>(
            "BumpUnderMutex", std::vector<std::string>{name, counter, std::to_string(kTimes)}));
    for (auto& child : children) EXPECT_EQ(child->Join(), 0);
    EXPECT_EQ(FileCounter(counter), kChildren * kTimes);
}

TEST_F(NamedMutexTest, HolderKilledWhileHoldingLeavesItAbandonedAndUsable) {
    const std::string name = Name("abandoned");
    TTestChild holder("HoldMutex", {name, "2"});  // held twice: recursion must not survive the holder
    ASSERT_TRUE(holder.WaitReady());
    // The next waiter has the mutex open already (on Windows the object goes with its last handle).
    auto mutex = Open(name);
    holder.Kill();
    EXPECT_EQ(holder.Join(), kKilledExitCode);

    EXPECT_EQ(mutex->Wait(), TWaitResult::wrAbandoned);
    EXPECT_TRUE(mutex->Release());
    // Usable as before once released.
    EXPECT_EQ(mutex->Wait(), TWaitResult::wrSignaled);
    EXPECT_TRUE(mutex->Release());
}

TEST_F(NamedMutexTest, BoundedWaitGivesUpWhileAnotherProcessHoldsIt) {
    const std::string name = Name("bounded");
    auto mutex = Open(name);
    ASSERT_EQ(mutex->WaitFor(0), TWaitResult::wrSignaled);  // free: taken at once
    EXPECT_TRUE(mutex->Release());

    TTestChild holder("HoldMutex", {name, "1"});
    ASSERT_TRUE(holder.WaitReady());
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(mutex->WaitFor(300), TWaitResult::wrTimeout);
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(250));
    EXPECT_FALSE(mutex->Release()) << "a wait that timed out took nothing";
    holder.Kill();
    holder.Join();
    EXPECT_EQ(mutex->WaitFor(60000), TWaitResult::wrAbandoned);
    EXPECT_TRUE(mutex->Release());
}

TEST_F(NamedMutexTest, SuspendedHolderMakesATimedWaitEndAtItsTimeOutAndATryFailAtOnce) {
    using TClock = std::chrono::steady_clock;
    const std::string name = Name("suspended");
    TTestChild holder("HoldMutex", {name, "1"});
    ASSERT_TRUE(holder.WaitReady());
    // Stopped while it holds the mutex (SIGSTOP, a suspended process): it never lets go by itself.
    ASSERT_TRUE(holder.Suspend());
    auto mutex = Open(name);
    auto start = TClock::now();
    EXPECT_EQ(mutex->WaitFor(300), TWaitResult::wrTimeout);
    // Generous: the machine may be loaded, but the wait must neither end early nor hang.
    EXPECT_GE(TClock::now() - start, std::chrono::milliseconds(290));
    EXPECT_LT(TClock::now() - start, std::chrono::seconds(20));
    start = TClock::now();
    EXPECT_EQ(mutex->WaitFor(0), TWaitResult::wrTimeout);
    EXPECT_LT(TClock::now() - start, std::chrono::seconds(5));
    EXPECT_FALSE(mutex->Release()) << "a wait that timed out took nothing";

    holder.Resume();
    holder.Kill();
    holder.Join();
    EXPECT_EQ(mutex->WaitFor(60000), TWaitResult::wrAbandoned);
    EXPECT_TRUE(mutex->Release());
}

TEST_F(NamedMutexTest, AHandleThatGoesGivesBackWhatItsThreadHeld) {
    const std::string name = Name("closed");
    auto holder = Open(name);
    ASSERT_EQ(holder->Wait(), TWaitResult::wrSignaled);
    ASSERT_EQ(holder->Wait(), TWaitResult::wrSignaled);
    holder.reset();
    TWaitResult other = TWaitResult::wrError;
    std::thread([&] {
        auto mutex = Open(name);
        other = mutex->WaitFor(5000);
        mutex->Release();
    }).join();
    EXPECT_EQ(other, TWaitResult::wrSignaled);
}

}  // namespace
