#include "tests/support/system/TestChild.h"

#include <mutex>
#include <stdexcept>

#include "platform/sysutils/win/UniqueHandle.h"
#include "platform/sysutils/win/WideText.h"
#include "platform/sysutils/win/WinApi.h"

namespace {

// One word of a command line as the C run-time reads it back: quoted when it holds blanks or quotes,
// with the backslashes before a quote doubled.
std::wstring Quoted(const std::wstring& word) {
    if (!word.empty() && word.find_first_of(L" \t\"") == std::wstring::npos) return word;
    std::wstring quoted = L"\"";
    size_t backslashes = 0;
    for (const wchar_t c : word) {
        if (c == L'\\') {
            ++backslashes;
            continue;
        }
        quoted.append(c == L'"' ? 2 * backslashes + 1 : backslashes, L'\\');
        backslashes = 0;
        quoted += c;
    }
    quoted.append(2 * backslashes, L'\\');
    return quoted + L"\"";
}

std::wstring ThisProgram() {
    std::wstring path(32768, L'\0');
    path.resize(GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size())));
    return path;
}

// A copy of one of our standard handles that a child may inherit.
TUniqueHandle InheritableCopy(HANDLE handle) {
    HANDLE copy = nullptr;
    if (handle == nullptr || handle == INVALID_HANDLE_VALUE ||
        !DuplicateHandle(GetCurrentProcess(), handle, GetCurrentProcess(), &copy, 0, TRUE,
                         DUPLICATE_SAME_ACCESS))
        return TUniqueHandle();
    return TUniqueHandle(copy);
}

// Children are started one at a time, so that none inherits the pipe end meant for another.
std::mutex& StartLock() {
    static std::mutex lock;
    return lock;
}

}  // namespace

struct TTestChild::TImpl {
    TUniqueHandle process;
    TUniqueHandle output;  // the read end of the child's standard output
    std::string buffered;  // read but not yet handed out
    std::optional<int> exitCode;
};

TTestChild::TTestChild(const std::string& role, const std::vector<std::string>& arguments)
    : impl_(std::make_unique<TImpl>()) {
    std::wstring commandLine = Quoted(ThisProgram()) + L" " + Quoted(Utf8ToWide(kTestChildRoleOption)) +
                               L" " + Quoted(Utf8ToWide(role));
    for (const std::string& argument : arguments) commandLine += L" " + Quoted(Utf8ToWide(argument));

    std::lock_guard lock(StartLock());
    SECURITY_ATTRIBUTES inherited{sizeof inherited, nullptr, TRUE};
    HANDLE readEnd = nullptr, writeEnd = nullptr;
    if (!CreatePipe(&readEnd, &writeEnd, &inherited, 0)) throw std::runtime_error("CreatePipe failed");
    impl_->output.Reset(readEnd);
    const TUniqueHandle childOutput(writeEnd);
    SetHandleInformation(readEnd, HANDLE_FLAG_INHERIT, 0);
    const TUniqueHandle childError = InheritableCopy(GetStdHandle(STD_ERROR_HANDLE));
    const TUniqueHandle childInput = InheritableCopy(GetStdHandle(STD_INPUT_HANDLE));

    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = childInput.Get();
    startup.hStdOutput = childOutput.Get();
    startup.hStdError = childError.Get();
    PROCESS_INFORMATION started{};
    if (!CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup,
                        &started))
        throw std::runtime_error("CreateProcessW failed with " + std::to_string(winapi::LastError()));
    impl_->process.Reset(started.hProcess);
    CloseHandle(started.hThread);
}

TTestChild::~TTestChild() {
    if (impl_->exitCode) return;
    Kill();
    Join();
}

std::optional<std::string> TTestChild::ReadLine() {
    for (;;) {
        const auto end = impl_->buffered.find('\n');
        if (end != std::string::npos) {
            std::string line = impl_->buffered.substr(0, end);
            impl_->buffered.erase(0, end + 1);
            // The child's run-time writes text lines with CR LF.
            if (!line.empty() && line.back() == '\r') line.pop_back();
            return line;
        }
        char block[256];
        DWORD got = 0;
        if (!ReadFile(impl_->output.Get(), block, sizeof block, &got, nullptr) || got == 0)
            return std::nullopt;
        impl_->buffered.append(block, got);
    }
}

bool TTestChild::WaitReady() {
    return ReadLine() == "ready";
}

int TTestChild::Join() {
    if (!impl_->exitCode) {
        WaitForSingleObject(impl_->process.Get(), INFINITE);
        DWORD code = 0;
        GetExitCodeProcess(impl_->process.Get(), &code);
        impl_->exitCode = static_cast<int>(code);
    }
    return *impl_->exitCode;
}

void TTestChild::Kill() {
    if (!impl_->exitCode) TerminateProcess(impl_->process.Get(), kKilledExitCode);
}

namespace {

// NtSuspendProcess and NtResumeProcess: every thread of a process at once, which the documented
// SuspendThread does one thread at a time. ntdll has them since Windows XP; they are not in the
// import libraries.
using TProcessCall = LONG(NTAPI*)(HANDLE process);

TProcessCall NtProcessCall(const char* name) {
    const HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
    // Through void*: the general FARPROC type does not match the call's own.
    return ntdll == nullptr
               ? nullptr
               : reinterpret_cast<TProcessCall>(reinterpret_cast<void*>(GetProcAddress(ntdll, name)));
}

}  // namespace

bool TTestChild::Suspend() {
    static const TProcessCall suspend = NtProcessCall("NtSuspendProcess");
    if (impl_->exitCode || suspend == nullptr) return false;
    // A status below 0 is a failure.
    return suspend(impl_->process.Get()) >= 0 && WaitForSingleObject(impl_->process.Get(), 0) == WAIT_TIMEOUT;
}

void TTestChild::Resume() {
    static const TProcessCall resume = NtProcessCall("NtResumeProcess");
    if (!impl_->exitCode && resume != nullptr) resume(impl_->process.Get());
}

std::vector<std::string> TestProgramArguments(int, char**) {
    int count = 0;
    wchar_t** words = CommandLineToArgvW(GetCommandLineW(), &count);
    std::vector<std::string> arguments;
    for (int i = 0; i < count; ++i) arguments.push_back(WideToUtf8(words[i]));
    LocalFree(words);
    return arguments;
}
