#pragma once

#include <string>

// The mpv media library as a whole (players are made elsewhere). The start checks that it can be
// used; this process opens it only when the first player is about to be made
// (MediaPlayerFactory::ready), which keeps its two hundred shared objects out of the start and out
// of memory until then.
namespace MediaLibrary {
// Starts checking the library in a process of its own, so the start need not wait for it; does
// nothing while a check is under way.
void beginInitialization();
// The same with a given probe program and library file; without a probe program the library is
// opened in this process instead.
void beginCheck(const std::string& probeProgram, const std::string& library);
// Waits for the check; throws with installation help when the library is missing or too old to
// be used.
void ensureInitialized();
} // namespace MediaLibrary
