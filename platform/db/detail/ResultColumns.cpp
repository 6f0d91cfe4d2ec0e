/*
 * Translates a statement's output metadata into the columns of a data set. The metadata is read
 * column by column, and the client's type code goes through FieldTypeOf, which throws for an
 * unsupported one, so a caller gets either the complete list or an exception.
 */
#include "platform/db/detail/ResultColumns.h"

#include "platform/sysutils/Exception.h"

namespace detail {

namespace {

// Character sets whose texts are UTF-8: UNICODE_FSS and UTF8.
constexpr unsigned CharSetUnicodeFss = 3;
constexpr unsigned CharSetUtf8 = 4;

// The lowest bit of a type code only says whether the column may be NULL, so it is masked off: 496
// and 497 both become SQL_LONG (496).
TIBFieldType FieldTypeOf(unsigned sqlType, const char* name) {
    switch (sqlType & ~1u) {
        case SQL_SHORT:
            return TIBFieldType::Short;
        case SQL_LONG:
            return TIBFieldType::Long;
        case SQL_INT64:
            return TIBFieldType::Int64;
        case SQL_FLOAT:
            return TIBFieldType::Float;
        case SQL_DOUBLE:
            return TIBFieldType::Double;
        case SQL_TIMESTAMP:
            return TIBFieldType::Timestamp;
        case SQL_TYPE_DATE:
            return TIBFieldType::Date;
        case SQL_TYPE_TIME:
            return TIBFieldType::Time;
        case SQL_TEXT:
            return TIBFieldType::Text;
        case SQL_VARYING:
            return TIBFieldType::Varying;
        case SQL_BOOLEAN:
            return TIBFieldType::Boolean;
        // These three share one field type: in the message each is an 8-byte identifier, not the
        // content.
        case SQL_BLOB:
        case SQL_ARRAY:
        case SQL_QUAD:
            return TIBFieldType::Blob;
        default:
            throw Exception("Поле \"" + std::string(name) + "\" имеет неподдерживаемый тип " +
                            std::to_string(sqlType & ~1u));
    }
}

}  // namespace

std::vector<TIBColumn> ReadResultColumns(Firebird::IMessageMetadata* output) {
    TIBStatus status;
    unsigned count = output->getCount(&status);
    std::vector<TIBColumn> columns(count);
    for (unsigned i = 0; i < count; ++i) {
        TIBColumn& column = columns[i];
        // Set before the type, because FieldTypeOf quotes this name in its error.
        column.name = output->getAlias(&status, i);
        column.type = FieldTypeOf(output->getType(&status, i), column.name.c_str());
        column.scale = output->getScale(&status, i);
        column.length = output->getLength(&status, i);
        unsigned charSet = output->getCharSet(&status, i);
        column.utf8Text = charSet == CharSetUnicodeFss || charSet == CharSetUtf8;
        // Both offsets count bytes from the start of the message, the value and its null flag
        // having separate places.
        column.messageOffset = output->getOffset(&status, i);
        column.nullOffset = output->getNullOffset(&status, i);
    }
    return columns;
}

}  // namespace detail
