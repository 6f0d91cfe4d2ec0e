#pragma once

// The built console program copied into a scratch folder of its own, so that its log (beside it) and
// whatever lies beside it are the test's alone; run without a terminal and without a server, the
// same on both systems.

#include <filesystem>
#include <string>
#include <vector>

#include "platform/sysutils/System.h"
#include "platform/text/Cp1251.h"
#include "tests/support/system/FileBytes.h"
#include "tests/support/system/ProgramRun.h"
#include "tests/support/system/ScratchFolder.h"
#include "tests/support/system/SystemHelpers.h"
#include "tests/support/system/Utf8Path.h"

class TConsoleCopy {
public:
    // `folderName`: the scratch folder's prefix (it may hold Cyrillic letters).
    explicit TConsoleCopy(const std::string& folderName = "console")
        : FFolder(folderName), FProgram(FFolder / ExecutableFileName("raruduz")) {
        // The build's program lies at a path relative to this test program's folder.
        std::filesystem::copy_file(Utf8Path(ProgramFolder() + RARUDUZ_CONSOLE_RELATIVE), Utf8Path(FProgram));
    }

    // The copy's folder, ending in its delimiter.
    const std::string& Folder() const { return FFolder.Path(); }
    // The full name of an entry of the folder.
    std::string operator/(const std::string& name) const { return FFolder / name; }
    const std::string& Program() const { return FProgram; }

    TProgramRun Run(const std::vector<std::string>& arguments,
                    const std::vector<TEnvironmentChange>& changes = {}) const {
        return RunProgram(FProgram, arguments, changes);
    }

    // The log "RaruduzUZ.log" beside the program, in UTF-8; empty when there is none.
    std::string LogText() const { return Cp1251ToUtf8(ReadBytes(FFolder / "RaruduzUZ.log")); }

private:
    TScratchFolder FFolder;
    std::string FProgram;
};

// The first line of a text, without its line break.
inline std::string FirstLine(const std::string& text) {
    return text.substr(0, text.find('\n'));
}
