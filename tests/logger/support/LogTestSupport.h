#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/files/FileSystem.h"
#include "platform/windows/WinTypes.h"
#include "tests/support/system/FileBytes.h"
#include "tests/support/system/ScratchFolder.h"
#include "tests/support/system/SystemHelpers.h"

// A fresh folder in the temporary folder, removed with everything in it (and the named mutexes of the
// log files in it) at the end. Path() ends with the system's delimiter.
class TTempFolder {
public:
    TTempFolder() : folder_("logtest-") {}
    ~TTempFolder();
    TTempFolder(const TTempFolder&) = delete;
    TTempFolder& operator=(const TTempFolder&) = delete;
    const std::string& Path() const { return folder_.Path(); }

private:
    TScratchFolder folder_;
};

// A feed window numbered `number` (0: none) for a logger whose posting function the test replaces, so
// that no window of the system is ever told: a window number on Linux, a handle on Windows.
template <class Handle = HWND>
Handle FeedWindow(std::uintptr_t number) {
    if constexpr (std::is_pointer_v<Handle>) {
        return reinterpret_cast<Handle>(number);
    } else {
        return static_cast<Handle>(number);
    }
}

// The lines of a text, each without its CR LF; a final part without CR LF is a line too.
std::vector<std::string> SplitCrLf(const std::string& bytes);

// Starts the logger unit with the temporary folder pointing into a scratch folder of the test, so
// that the real errors log is never touched; shuts the unit down afterwards.
class LoggerUnitTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    // A file name in the scratch folder.
    std::string InFolder(const std::string& name) const { return folder_.Path() + name; }
    // The errors writer's file.
    std::string ErrorsLog() const { return InFolder("tmp") + PathDelim + "QLXLoggerErrorsWriter.log"; }

private:
    TTempFolder folder_;
    std::unique_ptr<TScopedEnvironmentValue> tempFolder_;
};
