#include "app/install/ProgramArguments.h"

#include "platform/sysutils/win/WideText.h"
#include "platform/sysutils/win/WinApi.h"

std::vector<std::string> ProgramArguments(int argc, char** argv) {
    int count = 0;
    wchar_t** words = CommandLineToArgvW(GetCommandLineW(), &count);
    // Without the system's words (no memory) main's are the best there is.
    if (!words) return std::vector<std::string>(argv, argv + argc);
    std::vector<std::string> arguments;
    for (int i = 0; i < count; ++i) arguments.push_back(WideToUtf8(words[i]));
    LocalFree(words);
    return arguments;
}
