#pragma once

#include <string>
#include <string_view>

// The file name that a file-name box's text stands for: the text unchanged when a file of that
// name exists; otherwise the text split like a command line, its first word with the enclosing
// double quotes removed ("\"/a b/c.fdb\" x" gives "/a b/c.fdb").
std::string FileNameFromBoxText(std::string_view text);

// The text a file-name box shows for a name chosen in its open-file dialog: a name with a blank
// goes inside double quotes, so that reading it back gives the whole name.
std::string BoxTextForChosenFile(std::string_view fileName);
