#pragma once

// Makes standard output and error safe for a program whose output may go nowhere (`raruduz
// check | head -1`, a terminal that went away): a closed standard descriptor gets /dev/null, so
// that no file or connection opened later takes its number and receives the program's output,
// and a write to a pipe whose reader has gone fails (and is lost) instead of ending the program
// (SIGPIPE is ignored). What the database receives and the exit status then follow from the run
// alone. Call first in main.
void ProtectStandardStreams();
