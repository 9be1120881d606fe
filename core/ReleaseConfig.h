#pragma once

#include <QString>

// Stops a build whose backend origin points at a development machine. Throws std::logic_error
// listing every problem.
void checkReleaseConfig(const QString& backendUrl);
void checkReleaseConfig();
