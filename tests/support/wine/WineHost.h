#pragma once

#include <string>

// The Linux machine that Wine runs the Windows tests on: its file names and its programs (xdotool,
// xwd), which the window tests use to press keys and to read the X screen as a person or another
// program would. Windows test programs only.

// True under Wine, which can tell the Linux names of files and start Linux programs.
bool RunsUnderWine();

// The Linux name of a Windows file name, and the other way round; "" when Wine cannot tell.
std::string HostFileName(const std::string& windowsName);
std::string WindowsFileName(const std::string& hostName);

// Runs `script` with the Linux /bin/sh and waits until it has ended, at most `timeoutMs`; its exit
// status, -1 when it could not be started or did not end in time. Wine gives no handle to a Linux
// process: the script reports its end through a file of its own.
int RunHostScript(const std::string& script, int timeoutMs = 30000);
