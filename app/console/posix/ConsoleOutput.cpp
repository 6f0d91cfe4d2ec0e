/*
 * Writes text unchanged to the standard streams through C stdio, and tells by isatty whether input
 * and error are terminals.
 */
#include "app/console/ConsoleOutput.h"

#include <unistd.h>

#include <cstdio>

namespace {

// The C library locks a stream for each call.
void Write(std::FILE* stream, std::string_view text) {
    std::fwrite(text.data(), 1, text.size(), stream);
    // Flushed at once, so that a prompt without a line break shows.
    std::fflush(stream);
}

}  // namespace

void WriteStandardOutput(std::string_view text) {
    Write(stdout, text);
}

void WriteStandardError(std::string_view text) {
    Write(stderr, text);
}

bool StandardInputIsTerminal() {
    return isatty(STDIN_FILENO) != 0;
}

bool StandardErrorIsTerminal() {
    return isatty(STDERR_FILENO) != 0;
}
