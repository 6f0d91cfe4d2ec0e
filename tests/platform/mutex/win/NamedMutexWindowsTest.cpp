/*
 * Checks the Windows mutex against the system itself: which object name a mutex name turns into,
 * and who may open the object. The name test works on text alone and needs no mutex. The other two
 * meet a real kernel object from both sides: one opens with OpenMutexW what Create made, the other
 * lets Create run into an object made with CreateMutexW.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "platform/mutex/NamedMutex.h"
#include "platform/sysutils/SystemError.h"
#include "platform/sysutils/win/UniqueHandle.h"
#include "platform/sysutils/win/WideText.h"
#include "platform/sysutils/win/WinApi.h"
#include "tests/platform/mutex/MutexTestSupport.h"

// The Windows mutex is the system's own object: its names, and its rights.

namespace {

TEST(NamedMutexObjectName, KeepsTheNamesOtherProgramsUseAndEncodesTheRestDistinctly) {
    // A log's mutex name, as every program on the same log file derives it.
    EXPECT_EQ(NamedMutexObjectName("Global\\c__program files_repair_raruduzuz.log"),
              "Global\\c__program files_repair_raruduzuz.log");
    EXPECT_EQ(NamedMutexObjectName("c__журнал.log"), "c__журнал.log");
    // Names picked to collide under a careless encoding: "a\b" would equal "a%5Cb" if the percent
    // sign were not encoded too, and the two long names differ in their last character alone, so
    // plain cutting would merge them.
    const std::vector<std::string> names = {
        "a\\b",      "a%5Cb", "a_b", "", "%", std::string(400, 'a'), std::string(399, 'a') + "b",
        "Global\\x", "x"};
    std::vector<std::string> objects;
    for (const auto& name : names) {
        const std::string object = NamedMutexObjectName(name);
        // The one backslash allowed is that of the "Global\" prefix, 7 characters long, so it is
        // cut off first: "Global\x" leaves "x" for the checks below.
        const std::string_view own = std::string_view(object).starts_with("Global\\")
                                         ? std::string_view(object).substr(7)
                                         : std::string_view(object);
        EXPECT_FALSE(own.empty()) << name;
        EXPECT_EQ(own.find('\\'), std::string_view::npos) << name;
        EXPECT_LE(Utf8ToWide(own).size(), 200u) << name;
        for (const auto& other : objects) EXPECT_NE(object, other) << name;
        objects.push_back(object);
    }
}

TEST_F(NamedMutexTest, TheObjectHasNoAccessListSoEveryAccountMayUseIt) {
    const std::string name = Name("everyone");
    auto mutex = Open(name);
    const std::wstring object = Utf8ToWide(mutex->ObjectName());
    // READ_CONTROL is the right GetSecurityInfo needs to read the access list.
    const TUniqueHandle other(OpenMutexW(SYNCHRONIZE | READ_CONTROL, FALSE, object.c_str()));
    ASSERT_TRUE(other.Valid()) << "the name does not reach the object";
    PACL dacl = nullptr;
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    ASSERT_EQ(GetSecurityInfo(other.Get(), SE_KERNEL_OBJECT, DACL_SECURITY_INFORMATION, nullptr, nullptr,
                              &dacl, nullptr, &descriptor),
              DWORD{ERROR_SUCCESS});
    // A null list grants everyone access, whereas an empty one, as in the next test, grants nobody
    // any.
    EXPECT_EQ(dacl, nullptr) << "an access list limits who may open the mutex";
    // The list pointer points into this descriptor, so it is freed after the last look at the
    // list.
    LocalFree(descriptor);
}

TEST_F(NamedMutexTest, ObjectThisUserMayNotOpenFailsAtOnce) {
    const std::string name = Name("forbidden");
    // A mutex of that name whose access list is empty: nobody may use it, as a mutex another
    // program made for its own account alone would be to us.
    SECURITY_DESCRIPTOR descriptor{};
    ACL emptyList{};
    ASSERT_TRUE(InitializeSecurityDescriptor(&descriptor, SECURITY_DESCRIPTOR_REVISION));
    ASSERT_TRUE(InitializeAcl(&emptyList, sizeof emptyList, ACL_REVISION));
    ASSERT_TRUE(SetSecurityDescriptorDacl(&descriptor, TRUE, &emptyList, FALSE));
    SECURITY_ATTRIBUTES attributes{sizeof attributes, &descriptor, FALSE};
    // Held until the test ends: the object goes with its last handle, and Create would then simply
    // make a new mutex.
    const TUniqueHandle closed(
        CreateMutexW(&attributes, FALSE, Utf8ToWide(NamedMutexObjectName(name)).c_str()));
    ASSERT_TRUE(closed.Valid());

    const auto start = std::chrono::steady_clock::now();
    int error = 0;
    EXPECT_EQ(TNamedMutex::Create(name, error), nullptr);
    EXPECT_EQ(error, ERROR_ACCESS_DENIED);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(900));
}

}  // namespace
