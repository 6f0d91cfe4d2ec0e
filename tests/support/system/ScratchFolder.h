#pragma once

#include <string>

// A fresh folder in the system's temporary folder for one test, removed with everything in it at the
// end. Its name starts with the given prefix; Path() ends with the system's delimiter.
class TScratchFolder {
public:
    explicit TScratchFolder(const std::string& prefix);
    ~TScratchFolder();
    TScratchFolder(const TScratchFolder&) = delete;
    TScratchFolder& operator=(const TScratchFolder&) = delete;

    const std::string& Path() const { return path_; }
    // The full name of an entry of the folder.
    std::string operator/(const std::string& name) const { return path_ + name; }

private:
    std::string path_;
};
