#pragma once

#include <cstdint>
#include <string>

#include "platform/sysutils/Exception.h"

// The run found rows to restore and the server refused every one of them: there is nothing to
// save, and the run ends as failed, nothing committed. The reasons are in the log, one line a row.
class ERowsRefused : public Exception {
public:
    explicit ERowsRefused(std::int32_t refused);
    // The rows the server refused.
    std::int32_t Refused() const noexcept { return FRefused; }

private:
    std::int32_t FRefused;
};

// The line that the confirmation and the console add when the server refused some of the rows
// while it took others: those it refused will not be saved.
std::string RefusedRowsLine(std::int32_t refused);
