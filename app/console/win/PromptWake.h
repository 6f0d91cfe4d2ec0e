#pragma once

// Between the console's event handling and its reads on Windows (win/InterruptFlag.cpp,
// win/TerminalInput.cpp).

// Ends a prompt's wait for the user's line at once, as if Enter had been pressed; nothing when no
// prompt is reading. Called from the handler of a console event, on any thread.
void WakePrompt();
