#pragma once

#include "data/SourceType.h"

#include <QString>

#include <memory>

// The sign-in data of the active profile. Never changed in place: a change of the active
// credentials makes a new object, and clients are kept per object.
struct StreamCredentials {
    QString serverUrl;
    QString user;
    QString pass;
    SourceType sourceType = SourceType::xtream;
};

using StreamCredentialsPtr = std::shared_ptr<const StreamCredentials>;
