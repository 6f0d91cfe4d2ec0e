#pragma once

// The Firebird client turns a database's file name from UTF-8 into the character set of the C
// library's locale before it uses the name, and refuses letters that set lacks ("Cannot
// transliterate character between character sets"); under the POSIX locale, which a process has
// until it sets one, that is every letter beyond ASCII. Makes the locale's character type UTF-8:
// the environment's own when it is UTF-8, else C.UTF-8. Call it at the start of a program that
// connects, before its threads use the locale (in a Qt program after the application object,
// which takes the environment's locale); the program's texts are UTF-8 either way. On Windows,
// where the client takes the name as UTF-8 by the connection's parameters, it changes nothing.
void UseUtf8CharacterType();
