#include <gtest/gtest.h>
#include <sched.h>
#include <sys/mman.h>
#include <sys/stat.h>

#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "platform/mutex/NamedMutex.h"
#include "tests/platform/mutex/MutexTestSupport.h"

// The Linux mutex in POSIX shared memory: its object names, its rights and its generations.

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

}  // namespace
