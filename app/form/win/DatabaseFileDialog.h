#pragma once

#include <string>
#include <string_view>

#include "platform/windows/WinTypes.h"

// The system's open-file dialog over `owner` with the main window's filter of database files: the
// read-only box hidden, the current folder left as it was, only an existing file accepted. It opens
// in the folder of `currentFileName` where that folder exists. The chosen file's full name, or ""
// when the user cancelled.
std::string ChooseDatabaseFile(HWND owner, const std::string& currentFileName);

// "Name (*.a)|*.a|Other|*.b" as the dialog wants it: each part ended by a null character, the
// whole by a second one.
std::wstring DialogFilter(std::string_view filter);
