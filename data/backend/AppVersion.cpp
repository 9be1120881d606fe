/*
 * Joins the compiled-in version and build number into one text, and compares versions as triples
 * of numbers.
 */
#include "data/backend/AppVersion.h"

#include "BuildSettings.h"

#include <QStringList>

namespace AppVersion {

QString installed()
{
    return QString::fromUtf8(BuildSettings::kAppVersion) + QLatin1Char('+') +
           QString::fromUtf8(BuildSettings::kBuildNumber);
}

} // namespace AppVersion

std::array<int, 3> parseVersionTriple(const QString& version)
{
    // "1.0.2+14" is cut to "1.0.2" and split into 1, 0 and 2. Parts after the third are ignored.
    const QStringList parts = version.section(QLatin1Char('+'), 0, 0).split(QLatin1Char('.'));
    std::array<int, 3> triple{0, 0, 0};
    for (qsizetype i = 0; i < qsizetype(triple.size()) && i < parts.size(); ++i) {
        bool ok = false;
        const int number = parts[i].toInt(&ok);
        triple[i] = ok ? number : 0;
    }
    return triple;
}

bool isVersionLower(const QString& current, const QString& required)
{
    // Arrays compare element by element as numbers, so 1.9.0 is lower than 1.10.0, where a
    // comparison of texts would say the reverse.
    return parseVersionTriple(current) < parseVersionTriple(required);
}
