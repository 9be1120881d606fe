#pragma once

// Timestamps of the start-up steps for finding where a slow start goes. Off unless the environment
// variable BRELT_STARTUP_TRACE is set to a non-empty value other than "0"; then every mark prints
// one line through Qt's logging: milliseconds since the process began, the step, the resident and
// heap sizes and the page faults so far. A value that starts with "/" names a file the lines are
// appended to instead (the start-up benchmark reads them there).
namespace StartupTrace {

bool isEnabled();
// Milliseconds since the process began, on the clock every mark is stamped with.
double sinceStartMs();
// The step's name is printed as it stands; it has to live for the program's life (a literal).
void mark(const char* step);
// Marks the step when the program's window next shows a new frame.
void markNextFrame(const char* step);

} // namespace StartupTrace
