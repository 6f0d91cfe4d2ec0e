#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

// A fresh folder under /tmp, removed with everything in it (and the named mutexes of the log files
// in it) at the end. Path() ends with "/".
class TTempFolder {
public:
    TTempFolder();
    ~TTempFolder();
    TTempFolder(const TTempFolder&) = delete;
    TTempFolder& operator=(const TTempFolder&) = delete;
    const std::string& Path() const { return path_; }

private:
    std::string path_;
};

// The whole content of a file; empty when it does not exist.
std::string ReadBytes(const std::string& fileName);
// Writes (replaces) a file with these bytes.
void WriteBytes(const std::string& fileName, const std::string& bytes);
// The lines of a text, each without its CR LF; a final part without CR LF is a line too.
std::vector<std::string> SplitCrLf(const std::string& bytes);

// Starts the logger unit with the temporary folder (TMPDIR) pointing into a scratch folder of the test,
// so that the real errors log is never touched; shuts the unit down afterwards.
class LoggerUnitTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    // A file name in the scratch folder.
    std::string InFolder(const std::string& name) const { return folder_.Path() + name; }
    // The errors writer's file.
    std::string ErrorsLog() const { return folder_.Path() + "tmp/QLXLoggerErrorsWriter.log"; }

private:
    TTempFolder folder_;
    std::string oldTmpDir_;
    bool hadTmpDir_ = false;
};
