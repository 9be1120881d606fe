/*
 * Checks the backend address of a build and throws one error that lists the problems as lines
 * starting with a dash. The overload without arguments checks the address compiled into
 * BuildSettings.
 */
#include "core/ReleaseConfig.h"

#include "BuildSettings.h"

#include <QStringList>

#include <stdexcept>

void checkReleaseConfig(const QString& backendUrl)
{
    QStringList problems;
    // Matches anywhere in the text, so a scheme, port or path around the host makes no difference.
    if (backendUrl.contains(QLatin1String("10.0.2.2")))
        problems.append(
            QStringLiteral("KAVREN_BACKEND_URL must be a production URL (got \"%1\")").arg(backendUrl));
    if (problems.isEmpty())
        return;
    const QString message = QStringLiteral("Invalid release configuration — build via scripts/build "
                                           "-DKAVREN_BACKEND_URL=<origin>:\n- ") +
                            problems.join(QStringLiteral("\n- "));
    throw std::logic_error(message.toStdString());
}

void checkReleaseConfig()
{
    checkReleaseConfig(QString::fromUtf8(BuildSettings::kBackendUrl));
}
