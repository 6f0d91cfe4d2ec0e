/*
 * Splits a connection string into the server's host and port, and words the error for a server
 * that stays silent. A string that does not fit the TCP/IP forms gives nullopt rather than an
 * error.
 */
#include "platform/db/detail/ServerProbe.h"

#include <ibase.h>

namespace detail {

namespace {

constexpr const char* DefaultPort = "3050";

}  // namespace

std::optional<TServerAddress> TcpServerOf(std::string_view name) {
    if (name.starts_with("\\\\") || name.find("://") != std::string_view::npos) return std::nullopt;
    TServerAddress server;
    std::string_view rest;
    if (name.starts_with('[')) {  // an IPv6 address in brackets
        size_t close = name.find(']');
        if (close == std::string_view::npos) return std::nullopt;
        server.host = name.substr(1, close - 1);
        rest = name.substr(close + 1);
    } else {
        // For "srv/3051:emp" the host is "srv" and the rest "/3051:emp"; below, the colon at 5
        // gives the port "3051" and leaves ":emp". An absolute path such as "/data/emp.fdb" gives
        // an empty host and is turned away by the length test.
        size_t end = name.find_first_of("/:");
        if (end == std::string_view::npos) return std::nullopt;
        server.host = name.substr(0, end);
        rest = name.substr(end);
    }
    // One letter is a drive ("C:\..."), nothing a local path.
    if (server.host.size() < 2) return std::nullopt;
    if (rest.starts_with('/')) {
        size_t colon = rest.find(':');
        if (colon == std::string_view::npos || colon == 1) return std::nullopt;
        server.port = rest.substr(1, colon - 1);
        rest = rest.substr(colon);
    } else {
        server.port = DefaultPort;
    }
    // Both forms must end in a colon with at least one character of file name after it.
    if (!rest.starts_with(':') || rest.size() < 2) return std::nullopt;
    return server;
}

EIBError ServerSilence(const TServerAddress& server, int timeoutSeconds) {
    return EIBError("Сервер \"" + server.host + "\" не ответил на порту " + server.port + " за " +
                        std::to_string(timeoutSeconds) + " с",
                    isc_network_error);
}

}  // namespace detail
