/*
 * Takes the character type from the environment's locale if that is UTF-8, and otherwise falls
 * back to C.UTF-8.
 */
#include "platform/db/IBClientLocale.h"

#include <langinfo.h>

#include <clocale>
#include <cstring>

namespace {

bool CharacterTypeIsUtf8() {
    return std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0;
}

}  // namespace

void UseUtf8CharacterType() {
    if (std::setlocale(LC_CTYPE, "") != nullptr && CharacterTypeIsUtf8()) return;
    std::setlocale(LC_CTYPE, "C.UTF-8");
}
