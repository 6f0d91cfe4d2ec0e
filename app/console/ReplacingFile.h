#pragma once

#include <cstdio>
#include <memory>
#include <string>
#include <string_view>

// A file written beside the one it is to replace and put in its place, by a rename, only once it is
// complete: until then, and whenever it cannot be completed, the file of that name stays as it
// was. The new file is readable by its user only (mode 0600), made under a name of its own that
// no existing entry (a planted link included) can take. Not thread-safe.
class TReplacingFile {
public:
    // Creates the new file in the folder of `fileName`. Throws Exception when it cannot, or when
    // `fileName` is a folder.
    explicit TReplacingFile(std::string fileName);
    // Removes the new file unless it was put in place.
    ~TReplacingFile();
    TReplacingFile(const TReplacingFile&) = delete;
    TReplacingFile& operator=(const TReplacingFile&) = delete;

    // Appends text. A failure is kept for Replace to report.
    void Write(std::string_view text);
    // Brings everything written to the disk and renames the new file to the final name. Throws
    // Exception, with the new file removed, when any of it failed.
    void Replace();

private:
    struct TCloser {
        void operator()(std::FILE* file) const { std::fclose(file); }
    };
    void Fail(int errnum);
    void Remove() noexcept;

    std::string FFileName;
    std::string FTemporaryName;
    std::unique_ptr<std::FILE, TCloser> FFile;
    int FError = 0;  // errno of the first failure
};
