/*
 * Converts between a file name and the text of a file box: names with spaces go in quoted, and the
 * quotes come off on reading.
 */
#include "app/framework/FilenameText.h"

#include "platform/files/FileSystem.h"

namespace {

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

// The first word of a command line: blanks outside double quotes end it, the quotes themselves
// are dropped.
std::string FirstCommandLineWord(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && IsBlank(text[i])) ++i;
    std::string word;
    bool quoted = false;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '"') {
            // Quotes only switch the mode: "C:\My Files"\a.gbk still yields one word.
            quoted = !quoted;
        } else if (IsBlank(c) && !quoted) {
            break;
        } else {
            word += c;
        }
    }
    return word;
}

}  // namespace

std::string FileNameFromBoxText(std::string_view text) {
    // The whole text is tried as a file first, so an existing name with unquoted spaces isn't cut
    // at its first blank.
    if (!text.empty() && FileExists(std::string(text))) return std::string(text);
    return FirstCommandLineWord(text);
}

std::string BoxTextForChosenFile(std::string_view fileName) {
    if (fileName.find(' ') == std::string_view::npos) return std::string(fileName);
    return "\"" + std::string(fileName) + "\"";
}
