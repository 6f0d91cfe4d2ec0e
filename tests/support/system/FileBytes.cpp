/*
 * Handles files as raw bytes, without line end conversion, and throws nothing when a file cannot
 * be opened.
 */
#include "tests/support/system/FileBytes.h"

#include <fstream>
#include <iterator>

#include "tests/support/system/Utf8Path.h"

std::string ReadBytes(const std::string& fileName) {
    std::ifstream in(Utf8Path(fileName), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteBytes(const std::string& fileName, const std::string& bytes) {
    std::ofstream(Utf8Path(fileName), std::ios::binary | std::ios::trunc) << bytes;
}

// The answer comes from looking at the folder afterwards, because create_directory also returns
// false when it already existed.
bool MakeFolder(const std::string& folderName) {
    std::error_code ignored;
    std::filesystem::create_directory(Utf8Path(folderName), ignored);
    return std::filesystem::is_directory(Utf8Path(folderName), ignored);
}
