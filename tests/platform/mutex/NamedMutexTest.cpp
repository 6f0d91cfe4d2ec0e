#include <gtest/gtest.h>
#include <sched.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "platform/mutex/NamedMutex.h"

namespace {

// A mutex name of this test run, removed at the end.
class NamedMutexTest : public ::testing::Test {
protected:
    std::string Name(const std::string& suffix) {
        std::string name = "test-" + std::to_string(getpid()) + "-" + suffix;
        names_.push_back(name);
        return name;
    }
    void TearDown() override {
        for (const auto& name : names_) shm_unlink(NamedMutexObjectName(name).c_str());
    }

private:
    std::vector<std::string> names_;
};

std::unique_ptr<TNamedMutex> Open(const std::string& name) {
    int error = 0;
    auto mutex = TNamedMutex::Create(name, error);
    EXPECT_NE(mutex, nullptr) << "errno " << error;
    return mutex;
}

// A counter in memory shared with forked children, bumped by a read, a yield and a write: lost updates
// show at once when two holders overlap.
struct SharedCounter {
    long* value = static_cast<long*>(
        mmap(nullptr, sizeof(long), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0));
    ~SharedCounter() { munmap(value, sizeof(long)); }
    void Bump() {
        long seen = *static_cast<volatile long*>(value);
        sched_yield();
        *static_cast<volatile long*>(value) = seen + 1;
    }
};

void BumpUnder(TNamedMutex& mutex, SharedCounter& counter, int times) {
    for (int i = 0; i < times; ++i) {
        mutex.Wait();
        counter.Bump();
        mutex.Release();
    }
}

int WaitForChild(pid_t pid) {
    int status = 0;
    waitpid(pid, &status, 0);
    return status;
}

TEST(NamedMutexObjectName, EncodesEveryNameIntoOneValidDistinctObjectName) {
    const std::string longA(400, 'a');
    const std::string longB = std::string(399, 'a') + "b";
    const std::vector<std::string> names = {"c__program files_repair_raruduzuz.log",
                                            "c__program files_repair_raruduzuz.lo",
                                            "a%2Fb",
                                            "a/b",
                                            "журнал.log",
                                            longA,
                                            longB,
                                            "",
                                            "Global\\x",
                                            "Global\\y"};
    std::vector<std::string> objects;
    for (const auto& name : names) {
        std::string object = NamedMutexObjectName(name);
        EXPECT_EQ(object[0], '/') << name;
        EXPECT_EQ(object.find('/', 1), std::string::npos) << name;
        EXPECT_LE(object.size(), 250u) << name;
        for (const auto& other : objects) EXPECT_NE(object, other) << name;
        objects.push_back(object);
    }
    // The machine-wide name space and the user's one never meet.
    EXPECT_NE(NamedMutexObjectName("Global\\x"), NamedMutexObjectName("x"));
}

TEST_F(NamedMutexTest, CreatedObjectIsOpenToEveryUserWhateverTheUmask) {
    mode_t old = umask(077);
    auto mutex = Open(Name("umask"));
    umask(old);
    struct stat info {};
    ASSERT_EQ(stat(("/dev/shm" + mutex->ObjectName()).c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0666u);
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
    sched_yield();
    stage = 2;
    EXPECT_TRUE(first->Release());
    other.join();
    EXPECT_EQ(stage.load(), 3);
    EXPECT_FALSE(first->Release()) << "released more often than taken";
}

TEST_F(NamedMutexTest, ProcessesCreatingItAtOnceShareOneMutex) {
    const std::string name = Name("race");
    SharedCounter counter;
    constexpr int kChildren = 6, kTimes = 300;
    std::vector<pid_t> children;
    for (int i = 0; i < kChildren; ++i) {
        pid_t pid = fork();
        if (pid == 0) {
            int error = 0;
            auto mutex = TNamedMutex::Create(name, error);  // all create the same new object at once
            if (!mutex) _exit(2);
            BumpUnder(*mutex, counter, kTimes);
            _exit(0);
        }
        children.push_back(pid);
    }
    for (pid_t pid : children) EXPECT_EQ(WaitForChild(pid), 0);
    EXPECT_EQ(*counter.value, kChildren * kTimes);
}

TEST_F(NamedMutexTest, HolderKilledWhileHoldingLeavesItAbandonedAndUsable) {
    const std::string name = Name("abandoned");
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    pid_t pid = fork();
    if (pid == 0) {
        int error = 0;
        auto mutex = TNamedMutex::Create(name, error);
        if (!mutex || mutex->Wait() != TWaitResult::wrSignaled) _exit(2);
        mutex->Wait();  // held twice: recursion must not survive the holder
        char c = 1;
        if (write(ready[1], &c, 1) != 1) _exit(3);
        pause();
        _exit(0);
    }
    char c = 0;
    ASSERT_EQ(read(ready[0], &c, 1), 1);
    kill(pid, SIGKILL);
    WaitForChild(pid);
    close(ready[0]);
    close(ready[1]);

    auto mutex = Open(name);
    EXPECT_EQ(mutex->Wait(), TWaitResult::wrAbandoned);
    EXPECT_TRUE(mutex->Release());
    // Marked consistent before release: it works as before.
    EXPECT_EQ(mutex->Wait(), TWaitResult::wrSignaled);
    EXPECT_TRUE(mutex->Release());
}

TEST_F(NamedMutexTest, WritersStillExcludeEachOtherAfterTheObjectVanished) {
    const std::string name = Name("vanish");
    auto before = Open(name);  // opened before the system removed the object
    ASSERT_EQ(shm_unlink(before->ObjectName().c_str()), 0);
    auto after = Open(name);  // opened again: a new object under the same name
    auto later = Open(name);

    SharedCounter counter;
    constexpr int kTimes = 2000;
    std::thread a([&] { BumpUnder(*before, counter, kTimes); });
    std::thread b([&] { BumpUnder(*after, counter, kTimes); });
    std::thread c([&] { BumpUnder(*later, counter, kTimes); });
    a.join();
    b.join();
    c.join();
    EXPECT_EQ(*counter.value, 3 * kTimes);
}

}  // namespace
