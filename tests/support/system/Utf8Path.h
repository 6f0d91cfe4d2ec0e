#pragma once

#include <filesystem>
#include <string>

// A UTF-8 name as a path of the standard library and back: on Windows a path is UTF-16, and its
// narrow form is the ANSI code page's, never UTF-8.

inline std::filesystem::path Utf8Path(const std::string& name) {
    return std::filesystem::path(std::u8string(name.begin(), name.end()));
}

inline std::string Utf8Name(const std::filesystem::path& path) {
    const std::u8string name = path.u8string();
    return std::string(name.begin(), name.end());
}
