#include <fcntl.h>
#include <gtest/gtest.h>
#include <sched.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <future>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "platform/mutex/NamedMutex.h"
#include "platform/sysutils/SystemError.h"
#include "tests/platform/mutex/MutexTestSupport.h"
#include "tests/support/process/ChildProcess.h"

// The Linux mutex in POSIX shared memory: its object names, its rights, its generations, its set-up
// lock, and holders of another user.

namespace {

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

TEST_F(NamedMutexTest, WritersStillExcludeEachOtherAfterTheObjectVanished) {
    const std::string name = Name("vanish");
    auto before = Open(name);  // opened before the system removed the object
    ASSERT_EQ(shm_unlink(before->ObjectName().c_str()), 0);
    auto after = Open(name);  // opened again: a new object under the same name
    auto later = Open(name);

    long counter = 0;
    constexpr int kTimes = 2000;
    const auto bump = [&counter](TNamedMutex& mutex) {
        for (int i = 0; i < kTimes; ++i) {
            mutex.Wait();
            const long seen = *static_cast<volatile long*>(&counter);
            sched_yield();
            *static_cast<volatile long*>(&counter) = seen + 1;
            mutex.Release();
        }
    };
    std::thread a(bump, std::ref(*before));
    std::thread b(bump, std::ref(*after));
    std::thread c(bump, std::ref(*later));
    a.join();
    b.join();
    c.join();
    EXPECT_EQ(counter, 3 * kTimes);
}

using TClock = std::chrono::steady_clock;

long long MsSince(TClock::time_point start) {
    return std::chrono::duration_cast<std::chrono::milliseconds>(TClock::now() - start).count();
}

// A user other than root, for a holder of another user when the tests run as root.
constexpr uid_t kOtherUser = 65534;

// A machine-wide name of this test run: the same object for every user.
std::string GlobalName(const std::string& name) {
    return "Global\\" + name;
}

TEST_F(NamedMutexTest, StoppedHolderOfAnotherUserMakesATimedWaitEndAtItsTimeOut) {
    if (geteuid() != 0) GTEST_SKIP() << "a holder of another user needs root to become that user";
    const std::string name = GlobalName(Name("stopped-other"));
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const pid_t holder = fork();
    if (holder == 0) {
        if (setgid(kOtherUser) != 0 || setuid(kOtherUser) != 0) _exit(4);
        int error = 0;
        auto mutex = TNamedMutex::Create(name, error);
        if (!mutex || mutex->Wait() != TWaitResult::wrSignaled) _exit(2);
        const char c = 1;
        if (write(ready[1], &c, 1) != 1) _exit(3);
        raise(SIGSTOP);
        mutex->Release();
        _exit(0);
    }
    char c = 0;
    ASSERT_EQ(read(ready[0], &c, 1), 1);
    close(ready[0]);
    close(ready[1]);
    int status = 0;
    ASSERT_EQ(waitpid(holder, &status, WUNTRACED), holder);
    ASSERT_TRUE(WIFSTOPPED(status));

    auto mutex = Open(name);
    auto start = TClock::now();
    EXPECT_EQ(mutex->WaitFor(300), TWaitResult::wrTimeout);
    // Generous: the machine may be loaded, but the wait must neither end early nor hang.
    EXPECT_GE(MsSince(start), 290);
    EXPECT_LT(MsSince(start), 20000);
    start = TClock::now();
    EXPECT_EQ(mutex->WaitFor(0), TWaitResult::wrTimeout);
    EXPECT_LT(MsSince(start), 5000);

    kill(holder, SIGCONT);
    EXPECT_EQ(mutex->WaitFor(60000), TWaitResult::wrSignaled);
    EXPECT_TRUE(mutex->Release());
    EXPECT_EQ(WaitForChild(holder), 0);
}

TEST_F(NamedMutexTest, OpenerThatKeepsTheSetUpLockEndsCreateInsteadOfHangingIt) {
    const std::string name = Name("setup");
    // An object that is not set up yet, whose set-up lock another opener keeps (as one that was
    // stopped half-way, or a hostile one, would).
    const int fd = shm_open(NamedMutexObjectName(name).c_str(), O_RDWR | O_CREAT | O_EXCL, 0666);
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
    EXPECT_EQ(error, ERROR_TIMEOUT);
    EXPECT_GE(MsSince(start), 900);
}

TEST_F(NamedMutexTest, ObjectThisUserMayNotOpenFailsAtOnce) {
    const std::string name = GlobalName(Name("forbidden"));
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
        _exit(opened ? 2 : error != ERROR_ACCESS_DENIED ? 3 : MsSince(start) > 900 ? 5 : 0);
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
    EXPECT_EQ(mutex->WaitFor(0), TWaitResult::wrSignaled);
    EXPECT_TRUE(mutex->Release());
}

}  // namespace
