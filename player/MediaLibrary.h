#pragma once

// The mpv media library as a whole (players are made elsewhere).
namespace MediaLibrary {
// Throws with installation help when the library present is too old to be used.
void ensureInitialized();
} // namespace MediaLibrary
