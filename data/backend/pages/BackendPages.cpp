/*
 * Builds the address of a backend page and opens it in the browser. An invalid address from
 * backendPageUrl is not reported there; it goes on to launchExternalUrl, which answers false, and
 * openBackendPage then calls the notifier.
 */
#include "data/backend/pages/BackendPages.h"

#include "platform/device/UrlLauncher.h"
#include "platform/diagnostics/DiagnosticsLog.h"

QUrl backendPageUrl(const std::optional<RemoteConfig>& config, const QString& path)
{
    QString origin = config.value_or(defaultRemoteConfig()).backendUrl;
    // Repeated trailing slashes go too, since path brings its own.
    while (origin.endsWith(u'/'))
        origin.chop(1);
    if (!isWebAddress(origin))
        return QUrl();
    // Strict parsing gives an invalid QUrl for malformed input, which Qt's tolerant mode would try
    // to correct.
    return QUrl(origin + path, QUrl::StrictMode);
}

QCoro::Task<bool> launchExternalUrl(QUrl url)
{
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || (scheme != u"http" && scheme != u"https"))
        co_return false;
    auto launching = UrlLauncher::launch(url);
    co_return co_await launching;
}

QCoro::Task<> openBackendPage(QString path, std::optional<RemoteConfig> config,
                              std::function<void()> notifyPageUnavailable)
{
    bool opened = false;
    try {
        opened = co_await launchExternalUrl(backendPageUrl(config, path));
    } catch (const std::exception& error) {
        DiagnosticsLog::log(QStringLiteral("page could not be opened: ") + QString::fromUtf8(error.what()),
                            QStringLiteral("backend"), DiagLevel::warn);
    }
    // The notifier may be empty, and calling an empty std::function would throw.
    if (!opened && notifyPageUnavailable)
        notifyPageUnavailable();
}
