#pragma once

// Opens a console of the process's own and points the standard output and error at it, for a
// program started under a debugger without a console to attach to. Does nothing when no console
// can be opened.
void openDebugConsole();
