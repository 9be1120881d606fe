#pragma once

#include <string>

// The mpv library is opened at run time, not linked: with its codecs and their own libraries it
// is some two hundred shared objects, which the loader would otherwise map and relocate before
// the program's first line runs. begin() opens it on a thread of its own; the first mpv call
// waits for that to finish (and opens it itself when nothing began to).
namespace MpvLibrary {
inline constexpr char kSoname[] = "libmpv.so.2";

// Starts opening the library in the background; later calls do nothing.
void begin();
// True once the opening has finished, opened or not (it is started when nothing started it).
bool isSettled();
// Waits until the library is open; false when it cannot be (error() says why).
bool wait();
const std::string& error();
// The address of one of its functions, opening the library first when it is not open yet; null
// when the library or the function is missing.
void* symbol(const char* name);

} // namespace MpvLibrary
