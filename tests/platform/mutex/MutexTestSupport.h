#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/mutex/NamedMutex.h"
#include "platform/sysutils/System.h"
#include "tests/support/system/FileBytes.h"
#include "tests/support/system/ScratchFolder.h"
#include "tests/support/system/SystemHelpers.h"

// Mutex names of one test, unique to this process, whose system objects are removed at the end; and
// a scratch folder for files the processes of a test share.
class NamedMutexTest : public ::testing::Test {
protected:
    std::string Name(const std::string& suffix) const { return Prefix() + suffix; }
    // An empty counter file for the processes of a test.
    std::string CounterFile() const {
        const std::string name = folder_ / "counter";
        WriteBytes(name, "");
        return name;
    }
    void TearDown() override { RemoveNamedMutexObjects(Prefix()); }

private:
    static std::string Prefix() { return "test-" + std::to_string(GetCurrentProcessId()) + "-"; }
    TScratchFolder folder_{"mutex_test_"};
};

// Opens a mutex that must open.
inline std::unique_ptr<TNamedMutex> Open(const std::string& name) {
    int error = 0;
    auto mutex = TNamedMutex::Create(name, error);
    EXPECT_NE(mutex, nullptr) << "error " << error;
    return mutex;
}
