#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/db/IBError.h"

namespace detail {

// The server computer and port of a TCP/IP connection string.
struct TServerAddress {
    std::string host;
    std::string port;  // a number or a service name
};

// The server of a connection string of the forms "host/port:file" and
// "host:file" (port 3050); none for a local file, a drive letter ("C:\..."),
// a URL-style or a named-pipe name, which the client library handles alone.
std::optional<TServerAddress> TcpServerOf(std::string_view connectionString);

// Waits at most `timeoutSeconds` for the server's port to answer a TCP
// connect (an accepted or a refused connection both count as an answer).
// The client library's own connect waits for minutes when the host drops
// packets; this keeps a connect to an unreachable host short. Throws EIBError
// when no address of the host answers in time; returns when the host name
// cannot be resolved or the port is refused, leaving the client library to
// report those with its own text.
// One file per system (posix/, win/).
void RequireServerAnswers(const TServerAddress& server, int timeoutSeconds);

// The failure RequireServerAnswers throws when no address of the server answered in time.
EIBError ServerSilence(const TServerAddress& server, int timeoutSeconds);

}  // namespace detail
