#pragma once

// Between the console's signal handling and its reads on Linux (posix/InterruptFlag.cpp,
// posix/TerminalInput.cpp).

// Waits until the descriptor `fd` has something to read; false when one of TInterruptFlag's signals
// came first, also just before the call, and whichever thread took it.
bool WaitForInput(int fd);
