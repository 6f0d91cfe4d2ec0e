#include <arpa/inet.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "platform/db/IBDatabase.h"
#include "platform/db/IBError.h"
#include "platform/db/IBErrorCauses.h"
#include "platform/db/detail/ServerProbe.h"

using ::testing::HasSubstr;

namespace {

struct TServerCase {
    const char* connectionString;
    const char* host;  // nullptr: no TCP/IP server in the string
    const char* port;
};

// Names the case in test listings by its connection string.
void PrintTo(const TServerCase& c, std::ostream* out) {
    *out << c.connectionString;
}

class TcpServerOfTest : public ::testing::TestWithParam<TServerCase> {};

TEST_P(TcpServerOfTest, FindsTheServerOfATcpConnectionString) {
    std::optional<detail::TServerAddress> server = detail::TcpServerOf(GetParam().connectionString);
    if (!GetParam().host) {
        EXPECT_FALSE(server) << server->host;
        return;
    }
    ASSERT_TRUE(server);
    EXPECT_EQ(server->host, GetParam().host);
    EXPECT_EQ(server->port, GetParam().port);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TcpServerOfTest,
    ::testing::Values(TServerCase{"LOCALHOST/3050:C:\\TULVO\\DataBase\\TULVOBASE.GDB", "LOCALHOST", "3050"},
                      TServerCase{"127.0.0.1:/srv/db/station.fdb", "127.0.0.1", "3050"},
                      TServerCase{"[::1]/3051:/srv/db/station.fdb", "::1", "3051"},
                      TServerCase{"station/gds_db:TULVO", "station", "gds_db"},
                      TServerCase{"C:\\TULVO\\DataBase\\TULVOBASE.GDB", nullptr, nullptr},
                      TServerCase{"/srv/db/station.fdb", nullptr, nullptr},
                      TServerCase{"inet://station:3050/TULVO", nullptr, nullptr},
                      TServerCase{"\\\\station\\TULVO", nullptr, nullptr},
                      TServerCase{"station/:TULVO", nullptr, nullptr}));

// A port on loopback that takes connections into its queue and never
// accepts one. With `filled`, the queue is full first, so that the system
// drops every further connect without an answer, as a host behind a
// firewall does.
class TSilentPort {
public:
    explicit TSilentPort(bool filled) : listener_(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0)) {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        EXPECT_EQ(::bind(listener_, reinterpret_cast<sockaddr*>(&address), length), 0);
        EXPECT_EQ(::listen(listener_, filled ? 0 : 8), 0);
        EXPECT_EQ(::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length), 0);
        port_ = ntohs(address.sin_port);
        for (int i = 0; filled && i < 3; ++i) {
            fillers_.push_back(::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0));
            ::connect(fillers_.back(), reinterpret_cast<sockaddr*>(&address), length);
        }
    }
    ~TSilentPort() {
        for (int fd : fillers_) ::close(fd);
        ::close(listener_);
    }
    TSilentPort(const TSilentPort&) = delete;
    TSilentPort& operator=(const TSilentPort&) = delete;

    std::string ConnectionString() const { return "127.0.0.1/" + std::to_string(port_) + ":/srv/db/x.fdb"; }
    std::string Port() const { return std::to_string(port_); }

private:
    int listener_;
    int port_ = 0;
    std::vector<int> fillers_;
};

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
