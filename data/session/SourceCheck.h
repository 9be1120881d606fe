#pragma once

#include "data/session/SignInError.h"

#include "data/provider/M3uPlaylist.h"

#include <optional>

// The outcome of checking a source before sign-in: the error code, or none; a playlist that passed
// comes with what was downloaded to check it, so the session need not fetch it again.
struct SourceCheck {
    SignInError error;
    std::optional<M3uPlaylist> playlist;
};
