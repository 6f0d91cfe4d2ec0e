/*
 * Sorts a caught exception by its dynamic type, and a database error further by whether the
 * connection survived.
 */
#include "app/station/RowRefusal.h"

#include "platform/db/IBError.h"
#include "platform/db/IBErrorCauses.h"
#include "platform/sysutils/Exception.h"

bool IsRowRefusal(const std::exception& failure) {
    if (const auto* database = dynamic_cast<const EIBError*>(&failure)) return !IsConnectionLost(*database);
    return dynamic_cast<const Exception*>(&failure) != nullptr;
}
