#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "platform/db/IBDatabase.h"
#include "platform/db/IBError.h"
#include "platform/db/IBErrorCauses.h"
#include "tests/platform/db/SilentPort.h"

using ::testing::HasSubstr;

namespace {

// The client library alone waits three minutes for a server that takes the
// connection and says nothing, and over two minutes for a host that drops
// packets; these tests run under a limit well below that.
class IBConnectTimeoutTest : public ::testing::Test {
protected:
    // The error of a connect to `connectionString` that gives up after one second.
    EIBError FailedConnect(const std::string& connectionString) {
        TIBDatabase db;
        db.SetConnectTimeout(1);
        db.SetDatabaseName(connectionString);
        db.Params().SetValue("user_name", "SYSDBA");
        db.Params().SetValue("password", "x");
        try {
            db.Open();
        } catch (const EIBError& e) {
            EXPECT_FALSE(db.Connected());
            return e;
        }
        ADD_FAILURE() << "connected to " << connectionString;
        return EIBError("", 0);
    }
};

TEST_F(IBConnectTimeoutTest, ServerThatNeverAnswersFailsAfterTheTimeout) {
    TSilentPort port(false);
    const EIBError error = FailedConnect(port.ConnectionString());
    EXPECT_NE(error.IBErrorCode(), 0);
    // The client's own connect timeout.
    EXPECT_EQ(IBErrorCause(error), TIBErrorCause::ServerUnreachable) << error.Message();
}

TEST_F(IBConnectTimeoutTest, HostThatDropsPacketsFailsAfterTheTimeout) {
    TSilentPort port(true);
    EIBError error = FailedConnect(port.ConnectionString());
    EXPECT_THAT(error.Message(), HasSubstr("\"127.0.0.1\" не ответил на порту " + port.Port() + " за 1 с"));
    EXPECT_EQ(error.IBErrorCode(), 335544721);  // isc_network_error
    // Explained as every connection that cannot be made, its own words said once, below.
    EXPECT_EQ(ExplainedMessage(error),
              IBErrorAdvice(TIBErrorCause::ServerUnreachable) + "\r\n" + error.Message());
}

}  // namespace
