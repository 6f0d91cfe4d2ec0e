/*
 * Takes local date and time from one GetLocalTime call, so both belong to the same instant.
 */
#include "platform/datetime/DateTime.h"
#include "platform/sysutils/win/WinApi.h"

TDateTime Now() {
    SYSTEMTIME local{};
    GetLocalTime(&local);
    return ComposeDateTime(EncodeDate(local.wYear, local.wMonth, local.wDay),
                           EncodeTime(local.wHour, local.wMinute, local.wSecond, local.wMilliseconds));
}
