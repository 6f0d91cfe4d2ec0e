#include "app/console/TerminalInput.h"

#include <errno.h>
#include <pthread.h>
#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <array>

#include "app/console/ConsoleOutput.h"
#include "app/console/posix/InputWait.h"

namespace {

// What the handlers below reach: the terminal as the user had it and the same without echo.
// Set before the handlers are installed, left alone while they are.
termios gTyped{};
termios gQuiet{};

void SetTerminal(const termios& modes) {
    // TCSANOW: what was typed already stays for the read.
    tcsetattr(STDIN_FILENO, TCSANOW, &modes);
}

// Ctrl+Z: the shell gets the terminal back as it was, then the program stops as it would have;
// when it continues, echo goes off again.
extern "C" void OnStop(int) {
    const int savedErrno = errno;
    SetTerminal(gTyped);
    struct sigaction byDefault {};
    byDefault.sa_handler = SIG_DFL;
    sigemptyset(&byDefault.sa_mask);
    struct sigaction ours {};
    sigaction(SIGTSTP, &byDefault, &ours);
    sigset_t stop;
    sigemptyset(&stop);
    sigaddset(&stop, SIGTSTP);
    pthread_sigmask(SIG_UNBLOCK, &stop, nullptr);
    raise(SIGTSTP);  // the program stops here until it is continued
    sigaction(SIGTSTP, &ours, nullptr);
    SetTerminal(gQuiet);
    errno = savedErrno;
}

// Continued after any stop (also one this program did not see, such as SIGSTOP): the shell
// has set the terminal for itself meanwhile.
extern "C" void OnContinue(int) {
    const int savedErrno = errno;
    SetTerminal(gQuiet);
    errno = savedErrno;
}

// Ctrl+\ ends the program with a core as it would have, with the terminal given back first.
extern "C" void OnQuit(int signal) {
    SetTerminal(gTyped);
    struct sigaction byDefault {};
    byDefault.sa_handler = SIG_DFL;
    sigemptyset(&byDefault.sa_mask);
    sigaction(signal, &byDefault, nullptr);
    raise(signal);
}

// Echo off while it lives, with the handlers above in force.
class TEchoOff {
public:
    TEchoOff() : FOk(tcgetattr(STDIN_FILENO, &gTyped) == 0) {
        if (!FOk) return;
        gQuiet = gTyped;
        gQuiet.c_lflag &= ~static_cast<tcflag_t>(ECHO);
        struct sigaction action {};
        sigemptyset(&action.sa_mask);
        // SA_RESTART: a stop and a continuation leave the read waiting for the rest of the line.
        action.sa_flags = SA_RESTART;
        for (std::size_t i = 0; i < kSignals.size(); ++i) {
            action.sa_handler = kHandlers[i];
            sigaction(kSignals[i], &action, &FSaved[i]);
        }
        SetTerminal(gQuiet);
    }
    ~TEchoOff() {
        if (!FOk) return;
        // The handlers go first, so that nothing turns echo off again once it is back.
        for (std::size_t i = 0; i < kSignals.size(); ++i) sigaction(kSignals[i], &FSaved[i], nullptr);
        SetTerminal(gTyped);
    }
    TEchoOff(const TEchoOff&) = delete;
    TEchoOff& operator=(const TEchoOff&) = delete;

private:
    static constexpr std::array<int, 3> kSignals{SIGTSTP, SIGCONT, SIGQUIT};
    static constexpr std::array<void (*)(int), 3> kHandlers{OnStop, OnContinue, OnQuit};

    bool FOk;
    std::array<struct sigaction, kSignals.size()> FSaved{};
};

}  // namespace

bool ReadInputLine(std::string& line) {
    char c = 0;
    while (WaitForInput(STDIN_FILENO)) {
        const ssize_t got = read(STDIN_FILENO, &c, 1);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) return false;
        if (c == '\n') return true;
        line += c;
    }
    return false;
}

std::string ReadHiddenLine(const std::string& prompt) {
    const TEchoOff echoOff;
    WriteStandardError(prompt);
    std::string line;
    ReadInputLine(line);
    return line;
}
