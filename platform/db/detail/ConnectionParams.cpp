#include "platform/db/detail/ConnectionParams.h"

#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/sysutils/Exception.h"

namespace detail {

namespace {

// The connection-parameter names the components understand, with their tags.
struct TDpbName {
    const char* name;
    unsigned char tag;
    bool isNumber;
};
constexpr TDpbName DpbNames[] = {
    {"user_name", isc_dpb_user_name, false},       {"password", isc_dpb_password, false},
    {"lc_ctype", isc_dpb_lc_ctype, false},         {"sql_role_name", isc_dpb_sql_role_name, false},
    {"page_size", isc_dpb_page_size, true},        {"set_db_charset", isc_dpb_set_db_charset, false},
    {"process_name", isc_dpb_process_name, false},
};

int WholeNumber(const std::string& name, const std::string& value) {
    char* end = nullptr;
    long number = std::strtol(value.c_str(), &end, 10);
    if (value.empty() || *end != '\0' || number < 0 || number > INT32_MAX)
        throw Exception("Параметр \"" + name + "\" должен быть целым числом: \"" + value + "\"");
    return static_cast<int>(number);
}

void AddDpbLine(TXpbBuilder& dpb, const std::string& line) {
    TIBStatus status;
    std::string name = TIBParamList::NameOf(line);
    if (name.empty()) return;
    for (const TDpbName& known : DpbNames) {
        if (name != known.name) continue;
        std::string value = TIBParamList::ValueOf(line);
        if (known.isNumber)
            dpb->insertInt(&status, known.tag, WholeNumber(name, value));
        else
            dpb->insertString(&status, known.tag, value.c_str());
        return;
    }
    throw Exception("Неизвестный параметр подключения к базе данных: \"" + name + "\"");
}

}  // namespace

void BuildDpb(TXpbBuilder& dpb, int dialect, int connectTimeout, const TIBParamList& params) {
    TIBStatus status;
    dpb->insertInt(&status, isc_dpb_sql_dialect, dialect);
    if (connectTimeout > 0) dpb->insertInt(&status, isc_dpb_connect_timeout, connectTimeout);
    // The program's texts, the file name among them, are UTF-8; without this tag a Windows
    // client reads the name in its ANSI code page and Cyrillic letters reach the server garbled.
    dpb->insertTag(&status, isc_dpb_utf8_filename);
    for (const std::string& line : params.Lines()) AddDpbLine(dpb, line);
}

}  // namespace detail
