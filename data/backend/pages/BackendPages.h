#pragma once

#include "data/backend/RemoteConfig.h"

#include <QString>
#include <QUrl>

#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

// The backend's web pages ("/terms", "/privacy", "/speedtest"), opened in the browser on the
// configured origin without the API path.

// The page's address: the configuration's backend origin (the default one while none is loaded)
// without its trailing "/", followed by the path. Invalid when the origin is not an http or https
// address.
QUrl backendPageUrl(const std::optional<RemoteConfig>& config, const QString& path);

// Opens the page; when it cannot be opened, calls notifyPageUnavailable. Never throws.
QCoro::Task<> openBackendPage(QString path, std::optional<RemoteConfig> config,
                              std::function<void()> notifyPageUnavailable);

// Opens an http or https address in the browser; false when it was not opened (other schemes never
// are).
QCoro::Task<bool> launchExternalUrl(QUrl url);
