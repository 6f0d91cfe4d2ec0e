#include "app/console/ConsolePassword.h"

#include <termios.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <iostream>

#include "app/settings/InstallSettings.h"

namespace {

// Turns the terminal's echo off while it lives.
class TEchoOff {
public:
    explicit TEchoOff(int fd) : FFd(fd), FOk(tcgetattr(fd, &FSaved) == 0) {
        if (!FOk) return;
        termios quiet = FSaved;
        quiet.c_lflag &= ~static_cast<tcflag_t>(ECHO);
        // TCSANOW: what was typed already stays for the read (and is no longer echoed).
        tcsetattr(fd, TCSANOW, &quiet);
    }
    ~TEchoOff() {
        if (FOk) tcsetattr(FFd, TCSANOW, &FSaved);
    }
    TEchoOff(const TEchoOff&) = delete;
    TEchoOff& operator=(const TEchoOff&) = delete;

private:
    int FFd;
    termios FSaved{};
    bool FOk;
};

// The echo goes off before the prompt shows, so that nothing typed after it is echoed.
std::string PromptedPassword() {
    std::string password;
    {
        const TEchoOff echoOff(STDIN_FILENO);
        std::fputs("Пароль БД: ", stderr);
        std::fflush(stderr);
        std::getline(std::cin, password);
    }
    std::fputs("\n", stderr);
    return password;
}

}  // namespace

std::string ConsoleDatabasePassword(bool askPassword, const TInstallEnvironment& environment) {
    if (const char* fromEnvironment = std::getenv("ISC_PASSWORD")) return fromEnvironment;
    if (askPassword && isatty(STDIN_FILENO)) return PromptedPassword();
    return InstalledDatabasePassword(environment);
}
