/*
 * Runs an Xvfb server as a child process and sets the work area its clients see. The constructor
 * gives the child the write end of a pipe, waits until the server reports its display number
 * there, and makes the display's name from it. SetWorkArea then connects under that name, anew on
 * each call. FPid tells whether there is a child to end: Stop sets it back to -1.
 */
#include "tests/app/form/PrivateDisplay.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <cerrno>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <vector>

#include "platform/files/posix/UniqueFd.h"
#include "tests/support/process/ChildProcess.h"

namespace {

// Reads what the server writes to its -displayfd pipe: the display number and a line break.
std::string ReadDisplayNumber(int fd) {
    // Reads byte by byte up to the line break: "7\n" gives "7". An end of file or an error gives
    // what came so far, which is empty when the server wrote nothing.
    std::string number;
    char c = 0;
    for (;;) {
        const ssize_t n = ::read(fd, &c, 1);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0 || c == '\n') return number;
        number += c;
    }
}

// Lets a unique_ptr close the connection on every way out, exceptions included.
struct TXcbDisconnect {
    void operator()(xcb_connection_t* connection) const { xcb_disconnect(connection); }
};

}  // namespace

TPrivateDisplay::TPrivateDisplay(int width, int height) {
    int ends[2];
    if (::pipe(ends) != 0) throw std::runtime_error(std::string("pipe: ") + std::strerror(errno));
    TUniqueFd readEnd(ends[0]);
    TUniqueFd writeEnd(ends[1]);
    const std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
    // -noreset: the root's properties stay when the last client leaves.
    const std::vector<std::string> args{"Xvfb",      "-displayfd", std::to_string(ends[1]),
                                        "-screen",   "0",          screen,
                                        "-nolisten", "tcp",        "-noreset"};
    TChildStreams streams;
    streams.Close(ends[0])
        .Open(STDOUT_FILENO, "/dev/null", O_WRONLY)
        .Open(STDERR_FILENO, "/dev/null", O_WRONLY);
    FPid = SpawnChild(args, streams);
    writeEnd.Reset();  // the server holds the only write end now, so EOF means it gave up
    const std::string number = ReadDisplayNumber(readEnd.Get());
    if (number.empty()) {
        // The destructor does not run when a constructor throws, so the child is ended here.
        Stop();
        throw std::runtime_error("Xvfb did not start");
    }
    FName = ":" + number;
}

TPrivateDisplay::~TPrivateDisplay() {
    Stop();
}

void TPrivateDisplay::Stop() noexcept {
    // Makes a second call harmless, and keeps -1 from kill(), where it would mean every process
    // the user may signal.
    if (FPid <= 0) return;
    ::kill(FPid, SIGTERM);
    int status = 0;
    // Waits until the server is gone, so no zombie remains; a wait interrupted by a signal is
    // taken up again.
    while (::waitpid(FPid, &status, 0) < 0 && errno == EINTR) {
    }
    FPid = -1;
}

void TPrivateDisplay::SetWorkArea(std::uint32_t x, std::uint32_t y, std::uint32_t width,
                                  std::uint32_t height) const {
    const std::unique_ptr<xcb_connection_t, TXcbDisconnect> connection(xcb_connect(FName.c_str(), nullptr));
    // xcb_connect does not return null on failure, so the error has to be asked for.
    if (xcb_connection_has_error(connection.get())) throw std::runtime_error("cannot connect to " + FName);
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection.get())).data->root;
    const char name[] = "_NET_WORKAREA";
    // The length leaves out the terminating zero. The reply is allocated with malloc, hence free
    // as the deleter.
    const std::unique_ptr<xcb_intern_atom_reply_t, decltype(&free)> atom(
        xcb_intern_atom_reply(connection.get(), xcb_intern_atom(connection.get(), 0, sizeof name - 1, name),
                              nullptr),
        &free);
    if (!atom) throw std::runtime_error("cannot intern _NET_WORKAREA");
    const std::uint32_t area[] = {x, y, width, height};
    xcb_change_property(connection.get(), XCB_PROP_MODE_REPLACE, root, atom->atom, XCB_ATOM_CARDINAL, 32, 4,
                        area);
    // A round trip, so that the property is set before the caller goes on.
    free(xcb_get_input_focus_reply(connection.get(), xcb_get_input_focus(connection.get()), nullptr));
}
