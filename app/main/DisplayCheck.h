#pragma once

#include <string>

struct xcb_connection_t;

// Opens the X display the program will show its windows on, and tells why it cannot. The
// windowing library ends the process with a message about reinstalling it instead, so the entry
// asks this first. The connection stays open until Release(): a display server that resets when
// its last client leaves would otherwise refuse the windowing library's own connection.
class TDisplayCheck {
public:
    TDisplayCheck();
    ~TDisplayCheck();
    TDisplayCheck(const TDisplayCheck&) = delete;
    TDisplayCheck& operator=(const TDisplayCheck&) = delete;

    // Empty when the display opened; otherwise what is wrong, for the user.
    const std::string& Problem() const { return FProblem; }
    // Closes the connection once the windowing library holds its own.
    void Release();

private:
    xcb_connection_t* FConnection = nullptr;
    std::string FProblem;
};
