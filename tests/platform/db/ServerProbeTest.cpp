// The server probe, which keeps a connect to a host that drops packets short: the server of a
// connection string, and the three answers a port can give.

#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <ostream>
#include <string>

#include "platform/db/IBError.h"
#include "platform/db/detail/ServerProbe.h"
#include "tests/platform/db/SilentPort.h"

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

TEST(ServerProbeTest, APortThatTakesTheConnectionOrRefusesItAnswers) {
    const TSilentPort listening(false);
    EXPECT_NO_THROW(detail::RequireServerAnswers({"127.0.0.1", listening.Port()}, 5));
    // Refused: the client library reports it with its own text.
    EXPECT_NO_THROW(detail::RequireServerAnswers({"127.0.0.1", ClosedPort()}, 5));
}

TEST(ServerProbeTest, APortThatDropsTheConnectFailsAfterTheTimeout) {
    const TSilentPort dropping(true);
    const auto started = std::chrono::steady_clock::now();
    try {
        detail::RequireServerAnswers({"127.0.0.1", dropping.Port()}, 1);
        FAIL() << "a port that drops packets answered";
    } catch (const EIBError& error) {
        EXPECT_EQ(error.Message(), "Сервер \"127.0.0.1\" не ответил на порту " + dropping.Port() + " за 1 с");
        EXPECT_EQ(error.IBErrorCode(), 335544721);  // isc_network_error
    }
    EXPECT_GE(std::chrono::steady_clock::now() - started, std::chrono::milliseconds(900));
}

}  // namespace
