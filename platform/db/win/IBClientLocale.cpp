#include "platform/db/IBClientLocale.h"

// The Windows client takes a file name as UTF-8 when the connection parameters say so
// (isc_dpb_utf8_filename, detail/ConnectionParams.cpp) and turns it into UTF-16 itself: the C
// library's locale plays no part, and the program keeps the one it has.
void UseUtf8CharacterType() {}
