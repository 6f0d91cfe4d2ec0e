#include "platform/db/detail/KeptSignalHandlers.h"

namespace detail {

// The Windows client library installs no console control handler of its own (its shutdown on
// SIGINT and SIGTERM is Linux's alone), so the program's handler stays in force over every call:
// there is nothing to save or to give back.
struct TKeptSignalHandlers::TSaved {};

TKeptSignalHandlers::TKeptSignalHandlers() = default;

TKeptSignalHandlers::~TKeptSignalHandlers() = default;

}  // namespace detail
