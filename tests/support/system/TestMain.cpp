#include <gtest/gtest.h>

#include "tests/support/system/TestChild.h"

// The main of every test program: a child started for a role (TestChild.h) runs that role, any other
// start runs the tests.
int main(int argc, char** argv) {
    if (const auto status = RunTestChildRole(TestProgramArguments(argc, argv))) return *status;
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
