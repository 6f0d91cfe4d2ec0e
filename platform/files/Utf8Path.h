#pragma once

#include <filesystem>
#include <string>

// A UTF-8 file name as a path of the standard library and back, for the library's streams and file
// functions: on Windows a path is UTF-16, so that a stream opens it through the system's wide calls
// (a path's narrow form there is the ANSI code page's, never UTF-8); on Linux the bytes stay as
// they are.

inline std::filesystem::path Utf8Path(const std::string& name) {
    return std::filesystem::path(std::u8string(name.begin(), name.end()));
}

inline std::string Utf8Name(const std::filesystem::path& path) {
    const std::u8string name = path.u8string();
    return std::string(name.begin(), name.end());
}
