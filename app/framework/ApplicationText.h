#pragma once

#include <string>
#include <string_view>

// The application title drawn from the executable's path: the file name without its folder, cut
// before its first ".", in lower case after its first letter ("/opt/RaruduzUZ" gives "Raruduzuz").
std::string ApplicationTitle(std::string_view executablePath);

// The text the error box shows for a failure's message: a full stop is added when the last
// character comes after "." in character-code order, so "Прервано пользователем!" stays as it is.
std::string ErrorBoxText(std::string_view message);
