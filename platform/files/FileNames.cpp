/*
 * Splits file names into folder, name and extension, and lists the entries of a folder that fit a
 * wildcard pattern. The splitting rests on FolderPartEnd, so the folder part and the name always
 * join up to the original string. FindFiles splits its pattern the same way, reads the folder
 * through detail::FolderEntries and filters the entries with MatchesMask.
 */
#include <algorithm>
#include <string_view>

#include "platform/files/FileSystem.h"
#include "platform/files/detail/SystemPaths.h"
#include "platform/text/Utf8.h"

// The parts of names and the listing by pattern, the same on both systems; what differs (the
// delimiters, the folder's entries) comes from detail/SystemPaths.h.

namespace {

// Wildcard match by UTF-8 characters; "*" tries every split, with backtracking to the last star.
bool Match(std::string_view name, std::string_view mask) {
    // Literal bytes are compared one by one, while "?" and a retried "*" step over a whole
    // character. Only the last star is remembered: "abcb" against "a*b" first pairs the star with
    // nothing, fails at "c", then lets the star take "b" and "bc" and matches.
    size_t n = 0, m = 0;
    size_t starMask = std::string_view::npos, starName = 0;
    while (n < name.size()) {
        if (m < mask.size() && mask[m] == '*') {
            starMask = ++m;
            starName = n;
        } else if (m < mask.size() && mask[m] == '?') {
            utf8::Decode(name, n);
            ++m;
        } else if (m < mask.size() && mask[m] == name[n]) {
            ++m, ++n;
        } else if (starMask != std::string_view::npos) {
            m = starMask;
            utf8::Decode(name, starName);
            n = starName;
        } else {
            return false;
        }
    }
    while (m < mask.size() && mask[m] == '*') ++m;
    // Whatever is left of the mask still needs a character: "ab" does not match "ab?".
    return m == mask.size();
}

// The position just after the folder part of a name; 0 when it has none.
size_t FolderPartEnd(const std::string& fileName) {
    for (size_t i = fileName.size(); i > 0; --i)
        if (detail::EndsFolderPart(fileName[i - 1])) return i;
    return 0;
}

}  // namespace

bool MatchesMask(const std::string& name, const std::string& mask) {
    // "*.*" also takes names without a dot, such as "README"; in a longer mask such as "a*.*" the
    // dot must be there.
    return Match(name, mask == "*.*" ? std::string_view("*") : std::string_view(mask));
}

std::vector<std::string> FindFiles(const std::string& pattern, bool includeFolders) {
    const std::string mask = ExtractFileName(pattern);
    std::vector<std::string> names;
    for (detail::TFolderEntry& entry : detail::FolderEntries(ExtractFilePath(pattern))) {
        if (!MatchesMask(entry.name, mask)) continue;
        if (entry.isFolder ? includeFolders : true) names.push_back(std::move(entry.name));
    }
    // The order is by bytes, so "B" comes before "a".
    std::sort(names.begin(), names.end());
    return names;
}

std::string ExtractFilePath(const std::string& fileName) {
    return fileName.substr(0, FolderPartEnd(fileName));
}

std::string ExtractFileName(const std::string& fileName) {
    return fileName.substr(FolderPartEnd(fileName));
}

std::string ExtractFileExt(const std::string& fileName) {
    const size_t nameStart = FolderPartEnd(fileName);
    const auto dot = fileName.rfind('.');
    // A dot in the folder part is no extension: "v1.2/readme" has none.
    if (dot == std::string::npos || dot < nameStart) return {};
    return fileName.substr(dot);
}

std::string ChangeFileExt(const std::string& fileName, const std::string& extension) {
    const std::string ext = ExtractFileExt(fileName);
    // The extension must bring its own dot: "a.txt" with ".bak" gives "a.bak", with "bak" it gives
    // "abak".
    return fileName.substr(0, fileName.size() - ext.size()) + extension;
}

std::string IncludeTrailingPathDelimiter(const std::string& path) {
    return !path.empty() && detail::EndsFolderPart(path.back()) && path.back() != ':' ? path
                                                                                      : path + PathDelim;
}
