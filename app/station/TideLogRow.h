#pragma once

#include <cstdint>
#include <string>

#include "platform/db/IBDateTime.h"

// Litres as a fixed-point count of ten-thousandths of a litre.
using TLitres = int64_t;

// One dispensing record to be restored, as read from its event, and whether the server
// refused it.
struct TTideLogRow {
    int32_t Controller = 0;
    int32_t RecordNumber = 0;
    int32_t Office = 0;
    int32_t OpId = 0;
    int32_t CarId = 0;
    TDateTime Time = 0;
    TLitres Litres = 0;
    int32_t OpNumber = 0;
    int32_t CarNumber = 0;
    std::string OpShortName;
    std::string CarText;
    bool Refused = false;
};
