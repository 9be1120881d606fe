/*
 * Turns a view's build error into either a console warning or a diagnostics entry, and tells the
 * caller which of the two happened.
 */
#include "ui/shell/ViewBuildFailure.h"

#include "platform/diagnostics/DiagnosticsLog.h"
#include "platform/diagnostics/LogCategories.h"

#include <QDebug>

namespace ViewBuildFailure {

bool report(const QString& error, const QString& where)
{
    if (!DiagnosticsLog::isEnabled()) {
        qCWarning(lcUi).noquote() << where << "failed to build:" << DiagnosticsLog::redactUrls(error);
        // False goes with the console path, so the caller leaves the place empty.
        return false;
    }
    DiagnosticsLog::error(error, QStringLiteral("while building %1").arg(where), QStringLiteral("widget"));
    return true;
}

QString shownDetails(const QString& error)
{
    return DiagnosticsLog::redactUrls(error);
}

} // namespace ViewBuildFailure
