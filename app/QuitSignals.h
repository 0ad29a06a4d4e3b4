#pragma once
// Ctrl+C in a terminal (SIGINT) and a polite kill (SIGTERM) end the game as its quit button does:
// the loop stops after the frame it is in, the store is written, the summary printed when asked
// for, and the process exits with 128 + the signal's number (130, 143), as shells expect.

namespace prowl {

// From now on SIGINT and SIGTERM ask the game to stop instead of killing it.
void catchQuitSignals();
// The signal that asked the game to stop, or 0 while none has.
int quitSignal();

}  // namespace prowl
