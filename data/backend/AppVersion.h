#pragma once

#include <QString>

#include <array>

// The installed version of the application and its comparison with a required one.
namespace AppVersion {

// As the build gives it, with the build number: "1.0.2+14".
QString installed();

} // namespace AppVersion

// Major, minor and patch of the text before the first "+"; a part that is missing or not a whole
// number counts as 0 ("2" is 2.0.0, "1.x.3" is 1.0.3).
std::array<int, 3> parseVersionTriple(const QString& version);
// Build suffixes never count: 1.2.3+9 is not lower than 1.2.3.
bool isVersionLower(const QString& current, const QString& required);
