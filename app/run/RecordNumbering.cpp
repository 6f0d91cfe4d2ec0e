#include "app/run/RecordNumbering.h"

#include <limits>

#include "platform/format/Format.h"
#include "platform/sysutils/Exception.h"

std::int32_t TRecordNumbering::NextMissing(std::int32_t controller) {
    if (controller != FController) {
        FController = controller;
        FRecordNumber = 0;
    }
    // Wrapping round to a negative number would insert a record that the station never numbers
    // that way; the run stops instead and rolls back.
    if (FRecordNumber == std::numeric_limits<std::int32_t>::max())
        throw Exception(Format("Контроллер %d: после записи №%d нет следующего номера записи",
                               {FController, FRecordNumber}));
    return ++FRecordNumber;
}
