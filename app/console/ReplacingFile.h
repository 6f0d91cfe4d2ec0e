#pragma once

#include <memory>
#include <string>
#include <string_view>

// A file written beside the one it is to replace and put in its place only once it is complete (a
// rename on Linux, MoveFileExW on Windows): until then, and whenever it cannot be completed, the
// file of that name stays as it was. The new file is readable by its user only (mode 0600 on Linux;
// on Windows an access list that names the user alone), made under a name of its own that no
// existing entry (a planted link included) can take. Not thread-safe. One file per system (posix/,
// win/).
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
    // Brings everything written to the disk and puts the new file in the final name's place. Throws
    // Exception, with the new file removed, when any of it failed.
    void Replace();

private:
    // The system's open new file.
    struct TFile;
    void Fail(int error);
    void Remove() noexcept;

    std::string FFileName;
    std::string FTemporaryName;
    std::unique_ptr<TFile> FFile;
    int FError = 0;  // the system's code of the first failure (errno on Linux, a Windows error code)
};
