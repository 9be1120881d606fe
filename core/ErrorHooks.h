#pragma once

#include "platform/navigation/Navigator.h"

#include <QString>

class QQmlEngine;

// The process-wide error hooks. While error capture is on (it follows the diagnostics switch),
// failures are recorded in the diagnostics log and shown readably instead of being lost; while it
// is off, the handling that was there before applies.
bool isErrorCaptureEnabled();

// Installs the hooks once; later calls return at once. The toolkit's own reporting of view errors
// (warnings of the given engine) always runs as well.
void installErrorHooks(QQmlEngine* engine);

// The page shown in place of one whose build failed: with capture on an error box (and a "widget"
// log entry), otherwise the toolkit's default, an empty page.
Navigator::PageRequest buildErrorPage(const RouteEntry& route, const QString& error);

namespace ErrorHookUrls {
inline const QUrl kErrorCapturePage = QUrl(QStringLiteral("qrc:/Brelt/ui/shell/ErrorCapturePage.qml"));
inline const QUrl kEmptyPage = QUrl(QStringLiteral("qrc:/Brelt/ui/shell/EmptyPage.qml"));
} // namespace ErrorHookUrls
