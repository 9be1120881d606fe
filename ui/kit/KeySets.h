#pragma once

// The logical keys the shell compares. Select keys activate a focused control (Enter, numpad Enter,
// the remote's Select, Space; Qt reports no game-pad buttons as keys). Back keys are Escape and the
// remote's Back.
namespace KeySets {
bool isSelectKey(int key);
bool isBackKey(int key);
} // namespace KeySets
