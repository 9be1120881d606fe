#pragma once

// The exit status of the media-library probe program.
namespace MediaLibraryProbeAnswer {
constexpr int kUsable = 0;
constexpr int kCannotOpen = 1;
constexpr int kTooOld = 2;
constexpr int kUsage = 64;
} // namespace MediaLibraryProbeAnswer
