#include <fcntl.h>
#include <gtest/gtest.h>
#include <sched.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <future>
#include <iostream>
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
    // A machine-wide name: the same object for every user.
    std::string GlobalName(const std::string& suffix) {
        std::string name = "Global\\test-" + std::to_string(getpid()) + "-" + suffix;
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

using TClock = std::chrono::steady_clock;

long long MsSince(TClock::time_point start) {
    return std::chrono::duration_cast<std::chrono::milliseconds>(TClock::now() - start).count();
}

// A user other than root, for a holder of another user when the tests run as root.
constexpr uid_t kOtherUser = 65534;

// A child that takes the mutex (as another user when asked), says so, and stops itself while it
// holds it. Continued, it releases the mutex and ends.
pid_t StartStoppedHolder(const std::string& name, bool otherUser, int readyFd) {
    pid_t pid = fork();
    if (pid == 0) {
        if (otherUser && (setgid(kOtherUser) != 0 || setuid(kOtherUser) != 0)) _exit(4);
        int error = 0;
        auto mutex = TNamedMutex::Create(name, error);
        if (!mutex || mutex->Wait() != TWaitResult::wrSignaled) _exit(2);
        char c = 1;
        if (write(readyFd, &c, 1) != 1) _exit(3);
        raise(SIGSTOP);
        mutex->Release();
        _exit(0);
    }
    return pid;
}

TEST_F(NamedMutexTest, HolderThatIsStoppedMakesATimedWaitEndAtItsTimeOut) {
    for (const bool otherUser : {false, true}) {
        SCOPED_TRACE(otherUser ? "held by another user" : "held by this user");
        if (otherUser && geteuid() != 0) {
            std::cout << "[ SKIPPED  ] a holder of another user needs root to become that user\n";
            continue;
        }
        const std::string name = GlobalName(otherUser ? "stopped-other" : "stopped-own");
        int ready[2];
        ASSERT_EQ(pipe(ready), 0);
        const pid_t holder = StartStoppedHolder(name, otherUser, ready[1]);
        char c = 0;
        ASSERT_EQ(read(ready[0], &c, 1), 1);
        close(ready[0]);
        close(ready[1]);
        int status = 0;
        ASSERT_EQ(waitpid(holder, &status, WUNTRACED), holder);
        ASSERT_TRUE(WIFSTOPPED(status));

        auto mutex = Open(name);
        auto start = TClock::now();
        EXPECT_EQ(mutex->Wait(300), TWaitResult::wrTimeout);
        // Generous: the machine may be loaded, but the wait must neither end early nor hang.
        EXPECT_GE(MsSince(start), 290);
        EXPECT_LT(MsSince(start), 20000);
        start = TClock::now();
        EXPECT_EQ(mutex->Wait(0), TWaitResult::wrTimeout);
        EXPECT_LT(MsSince(start), 5000);

        kill(holder, SIGCONT);
        EXPECT_EQ(mutex->Wait(60000), TWaitResult::wrSignaled);
        EXPECT_TRUE(mutex->Release());
        EXPECT_EQ(WaitForChild(holder), 0);
    }
}

TEST_F(NamedMutexTest, OpenerThatKeepsTheSetUpLockEndsCreateInsteadOfHangingIt) {
    const std::string name = Name("setup");
    // An object that is not set up yet, whose set-up lock another opener keeps (as one that was
    // stopped half-way, or a hostile one, would).
    const std::string object = NamedMutexObjectName(name);
    const int fd = shm_open(object.c_str(), O_RDWR | O_CREAT | O_EXCL, 0666);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(flock(fd, LOCK_EX), 0);

    const auto start = TClock::now();
    auto opening = std::async(std::launch::async, [&] {
        int error = 0;
        auto mutex = TNamedMutex::Create(name, error);
        return std::make_pair(mutex != nullptr, error);
    });
    const bool ended = opening.wait_for(std::chrono::seconds(30)) == std::future_status::ready;
    flock(fd, LOCK_UN);  // lets a hanging Create go on, so that a failure cannot hang the test
    const auto [opened, error] = opening.get();
    close(fd);
    EXPECT_TRUE(ended) << "Create waited for the set-up lock without end";
    EXPECT_FALSE(opened);
    EXPECT_EQ(error, ETIMEDOUT);
    EXPECT_GE(MsSince(start), 900);
}

TEST_F(NamedMutexTest, ObjectThisUserMayNotOpenFailsAtOnce) {
    const std::string name = GlobalName("closed");
    // Made closed to the user who opens it: another user's as root, else one without any right.
    const int fd = shm_open(NamedMutexObjectName(name).c_str(), O_RDWR | O_CREAT | O_EXCL, 0600);
    ASSERT_GE(fd, 0);
    if (geteuid() != 0) {
        ASSERT_EQ(fchmod(fd, 0), 0);
    }
    close(fd);
    const pid_t child = fork();
    if (child == 0) {
        if (geteuid() == 0 && (setgid(kOtherUser) != 0 || setuid(kOtherUser) != 0)) _exit(4);
        const auto start = TClock::now();
        int error = 0;
        const bool opened = TNamedMutex::Create(name, error) != nullptr;
        _exit(opened ? 2 : error != EACCES ? 3 : MsSince(start) > 900 ? 5 : 0);
    }
    EXPECT_EQ(WaitForChild(child), 0) << "exit status 2: opened, 3: another error, 5: not at once";
}

TEST_F(NamedMutexTest, SetUpLockKeptByAnotherOpenerDoesNotDelayOpeningAWorkingMutex) {
    const std::string name = Name("ready");
    Open(name).reset();  // set up, and no mapping of it left in this process
    const int fd = shm_open(NamedMutexObjectName(name).c_str(), O_RDWR, 0);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(flock(fd, LOCK_EX), 0);
    const auto start = TClock::now();
    auto opening = std::async(std::launch::async, [&] { return Open(name); });
    const bool ended = opening.wait_for(std::chrono::seconds(30)) == std::future_status::ready;
    flock(fd, LOCK_UN);  // lets a waiting Create go on, so that a failure cannot hang the test
    auto mutex = opening.get();
    close(fd);
    EXPECT_TRUE(ended) << "Create waited for the set-up lock of a mutex that was set up long ago";
    EXPECT_LT(MsSince(start), 900);
    ASSERT_NE(mutex, nullptr);
    EXPECT_EQ(mutex->Wait(0), TWaitResult::wrSignaled);
    EXPECT_TRUE(mutex->Release());
}

}  // namespace
