#pragma once

// The resource number of the programs' icon (raruduz.ico), which both programs' resources hold
// (ProgramResources.rc.in). Explorer shows a program's first icon; a window class takes it with
// LoadIconW(instance, MAKEINTRESOURCEW(RARUDUZ_PROGRAM_ICON)) for the title bar and the task bar.
// A plain macro: the resource compiler reads this header too.
#define RARUDUZ_PROGRAM_ICON 1
