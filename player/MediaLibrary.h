#pragma once

// The mpv media library as a whole (players are made elsewhere).
namespace MediaLibrary {
// Starts opening the library in the background, so the start need not wait for it.
void beginInitialization();
// Waits for the library; throws with installation help when it is missing or too old to be used.
void ensureInitialized();
} // namespace MediaLibrary
