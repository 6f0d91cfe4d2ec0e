/*
 * Makes a randomly named temporary folder and removes it with its owner.
 */
#include "tests/support/system/ScratchFolder.h"

#include <filesystem>
#include <random>
#include <stdexcept>

#include "platform/sysutils/System.h"
#include "tests/support/system/Utf8Path.h"

TScratchFolder::TScratchFolder(const std::string& prefix) {
    std::random_device seed;
    std::mt19937_64 random(seed());
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::string name = TempFolder() + prefix + std::to_string(random() % 1000000000);
        std::error_code error;
        // A name that exists already is left to its owner: try another.
        if (std::filesystem::create_directory(Utf8Path(name), error)) {
            // TempFolder() ends with the delimiter, so its last character is reused here.
            path_ = name + TempFolder().back();
            return;
        }
    }
    throw std::runtime_error("cannot create a scratch folder in " + TempFolder());
}

TScratchFolder::~TScratchFolder() {
    // Errors are dropped, since a destructor must not throw.
    std::error_code ignored;
    std::filesystem::remove_all(Utf8Path(path_), ignored);
}
