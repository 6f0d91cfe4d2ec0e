#include "app/console/StandardStreams.h"

// Windows needs nothing of it: a missing standard handle is never taken by a file opened later
// (handles are not numbered from the lowest free one), the console's output goes through the
// handles, which ConsoleOutput checks at every write, and a write to a pipe without a reader fails
// with an error instead of ending the program.
void ProtectStandardStreams() {}
