/*
 * Runs a program with its two output streams redirected into pipes and returns its exit code and
 * what it wrote, within a time limit. RunProgram prepares the command line, the environment block
 * and the pipes before the start. Afterwards the order matters: the write ends are closed here and
 * the readers begin, the process ends or is terminated, and then the readers are joined. They
 * append straight into the result, so its texts are complete only after both joins.
 */
#include "tests/support/system/ProgramRun.h"

#include <stdexcept>
#include <thread>

#include "platform/sysutils/win/UniqueHandle.h"
#include "platform/sysutils/win/WideText.h"
#include "platform/sysutils/win/WinApi.h"

namespace {

// One word of a command line as the C run-time and CommandLineToArgvW read it back.
std::wstring Quoted(const std::wstring& word) {
    // An empty word needs quotes too, or it would vanish from the argument list.
    if (!word.empty() && word.find_first_of(L" \t\"") == std::wstring::npos) return word;
    std::wstring quoted = L"\"";
    size_t backslashes = 0;
    for (const wchar_t c : word) {
        if (c == L'\\') {
            ++backslashes;
            continue;
        }
        // Backslashes are special only before a quote: there each is doubled and one more escapes
        // the quote, so 1 becomes 3 and 2 become 5. Before another character they stay as they
        // are, as in C:\my file.
        quoted.append(c == L'"' ? 2 * backslashes + 1 : backslashes, L'\\');
        backslashes = 0;
        quoted += c;
    }
    // Backslashes at the end stand before the closing quote, so they are doubled but that quote is
    // not escaped: 1 becomes 2.
    quoted.append(2 * backslashes, L'\\');
    return quoted + L"\"";
}

// The caller's environment block with the changes made ("NAME=value\0...\0\0").
std::wstring ChangedEnvironment(const std::vector<TEnvironmentChange>& changes) {
    std::wstring block;
    wchar_t* inherited = GetEnvironmentStringsW();
    // Each entry ends with a null character, and an empty entry ends the block.
    for (const wchar_t* entry = inherited; *entry; entry += wcslen(entry) + 1) {
        const std::wstring variable(entry);
        bool changed = false;
        for (const auto& [name, value] : changes) {
            // The "=" makes the whole name count: a change to PATH leaves PATHEXT alone. Case is
            // ignored, as Windows does for variable names.
            const std::wstring prefix = Utf8ToWide(name) + L"=";
            changed = changed ||
                      CompareStringOrdinal(variable.c_str(), static_cast<int>(prefix.size()), prefix.c_str(),
                                           static_cast<int>(prefix.size()), TRUE) == CSTR_EQUAL;
        }
        if (!changed) block += variable + L'\0';
    }
    FreeEnvironmentStringsW(inherited);
    // The old entries of these names were left out above, so a change without a value removes the
    // variable.
    for (const auto& [name, value] : changes)
        if (value) block += Utf8ToWide(name + "=" + *value) + L'\0';
    return block + L'\0';
}

// A pipe whose write end the program inherits; the read end is read on a thread of its own, so
// that neither stream can fill up and hold the program.
class TOutputPipe {
public:
    TOutputPipe() {
        SECURITY_ATTRIBUTES inherited{sizeof inherited, nullptr, TRUE};
        HANDLE readEnd = nullptr, writeEnd = nullptr;
        if (!CreatePipe(&readEnd, &writeEnd, &inherited, 0)) throw std::runtime_error("CreatePipe failed");
        FRead.Reset(readEnd);
        FWrite.Reset(writeEnd);
        // CreatePipe made both ends inheritable; the program is to get only the write end.
        SetHandleInformation(readEnd, HANDLE_FLAG_INHERIT, 0);
    }
    ~TOutputPipe() { Join(); }
    TOutputPipe(const TOutputPipe&) = delete;
    TOutputPipe& operator=(const TOutputPipe&) = delete;

    HANDLE WriteEnd() const { return FWrite.Get(); }
    // After the program has started: our copy of the write end goes, and reading starts.
    void StartReading(std::string& into) {
        // While a write end is open in this process, ReadFile cannot report the end of the stream
        // and Join would wait forever.
        FWrite.Reset();
        // The thread uses this object and the caller's string, so both must stay in place until
        // Join.
        FReader = std::thread([this, &into] {
            char block[4096];
            DWORD got = 0;
            while (ReadFile(FRead.Get(), block, sizeof block, &got, nullptr) && got > 0)
                into.append(block, got);
        });
    }
    void Join() {
        if (FReader.joinable()) FReader.join();
    }

private:
    TUniqueHandle FRead, FWrite;
    std::thread FReader;
};

}  // namespace

TProgramRun RunProgram(const std::string& program, const std::vector<std::string>& arguments,
                       const std::vector<TEnvironmentChange>& changes, std::chrono::milliseconds timeout) {
    // CreateProcessW gets no separate program name, so it takes the first word as the program. It
    // may also write into the command line, which is why that is a modifiable string.
    std::wstring commandLine = Quoted(Utf8ToWide(program));
    for (const std::string& argument : arguments) commandLine += L" " + Quoted(Utf8ToWide(argument));
    std::wstring environment = ChangedEnvironment(changes);
    TOutputPipe out, err;
    SECURITY_ATTRIBUTES inherited{sizeof inherited, nullptr, TRUE};
    // Standard input is the null device, so a program that reads it meets the end at once instead
    // of waiting.
    const TUniqueHandle nothing(CreateFileW(L"NUL", GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                            &inherited, OPEN_EXISTING, 0, nullptr));

    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = nothing.Get();
    startup.hStdOutput = out.WriteEnd();
    startup.hStdError = err.WriteEnd();
    PROCESS_INFORMATION started{};
    // No console of its own: the program's output is redirected, as in a script.
    if (!CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, TRUE,
                        CREATE_UNICODE_ENVIRONMENT | CREATE_NO_WINDOW, environment.data(), nullptr, &startup,
                        &started))
        throw std::runtime_error("cannot run " + program + ": CreateProcessW failed with " +
                                 std::to_string(winapi::LastError()));
    const TUniqueHandle process(started.hProcess);
    CloseHandle(started.hThread);
    TProgramRun run;
    out.StartReading(run.Out);
    err.StartReading(run.Err);
    const bool ended =
        WaitForSingleObject(process.Get(), static_cast<DWORD>(timeout.count())) == WAIT_OBJECT_0;
    if (!ended) TerminateProcess(process.Get(), 1);
    // TerminateProcess only starts the ending, so this wait is needed after a timeout as well.
    WaitForSingleObject(process.Get(), INFINITE);
    out.Join();
    err.Join();
    DWORD code = 0;
    // After a timeout ExitCode keeps its initial value; the 1 given to TerminateProcess is not
    // reported as the program's own code.
    if (ended && GetExitCodeProcess(process.Get(), &code)) run.ExitCode = static_cast<int>(code);
    return run;
}
