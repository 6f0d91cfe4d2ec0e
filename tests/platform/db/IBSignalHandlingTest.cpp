// The client library takes SIGINT and SIGTERM on its first attachment in a process (these
// tests have a program of their own for that reason): connecting must leave the process's own
// handling of both signals as it was.

#include <gtest/gtest.h>
#include <signal.h>

#include "FbTestServer.h"

namespace {

void OwnHandler(int) {}

void (*HandlerOf(int signal))(int) {
    struct sigaction current {};
    sigaction(signal, nullptr, &current);
    return current.sa_handler;
}

class IBSignalHandlingTest : public FbDatabaseTest {
protected:
    void SetUp() override {
        signal(SIGINT, OwnHandler);
        signal(SIGTERM, SIG_DFL);
        FbDatabaseTest::SetUp();  // creates and attaches a database
    }
};

TEST_F(IBSignalHandlingTest, ConnectingLeavesTheProcesssHandlersOfInterruptAndTerminate) {
    ASSERT_TRUE(db.Connected());
    EXPECT_EQ(HandlerOf(SIGINT), &OwnHandler);
    EXPECT_EQ(HandlerOf(SIGTERM), SIG_DFL);
}

}  // namespace
