/*
 * Puts the number of refused rows into the two Russian texts; the exception also keeps the number
 * itself for its catcher.
 */
#include "app/run/RefusedRows.h"

#include "platform/format/Format.h"

ERowsRefused::ERowsRefused(std::int32_t refused)
    : Exception(
          Format("Сервер отказался вставить %d записей. Изменения не сохранены. Причины записаны в логе "
                 "[RaruduzUZ.log].",
                 {refused})),
      FRefused(refused) {}

std::string RefusedRowsLine(std::int32_t refused) {
    return Format("Сервер отказался вставить %d записей, они не будут сохранены.", {refused});
}
