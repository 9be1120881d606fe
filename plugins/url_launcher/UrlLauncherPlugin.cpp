/*
 * Passes links from the channel to the desktop's URL handler, after a filter on type, scheme and
 * host. The launch call has three outcomes: an argument error when url is not a string, false when
 * the address is refused, and otherwise what the desktop service reports.
 */
#include "UrlLauncherPlugin.h"

#include "PluginMethodCall.h"

#include <QDesktopServices>
#include <QUrl>

namespace {
constexpr char kChannel[] = "brelt/url_launcher";

// Only web pages: other schemes (file, custom handlers) would let a link start programs or open
// local files.
bool isWebAddress(const QUrl& url)
{
    const QString scheme = url.scheme();
    return url.isValid() && !url.host().isEmpty() &&
           (scheme == QLatin1String("http") || scheme == QLatin1String("https"));
}

MethodCodec::MethodResult launch(const QVariantMap& arguments)
{
    const QVariant address = arguments.value(QStringLiteral("url"));
    if (address.typeId() != QMetaType::QString)
        return PluginMethodCall::badArguments(QStringLiteral("launch needs a url"));
    // Strict parsing makes a malformed address invalid instead of repairing it, so isWebAddress
    // turns it down.
    const QUrl url(address.toString(), QUrl::StrictMode);
    if (!isWebAddress(url))
        return PluginMethodCall::success(false);
    return PluginMethodCall::success(QDesktopServices::openUrl(url));
}

void handleMessage(const uint8_t* message, size_t size, BreltMessageResponseRef response, void* userData)
{
    PluginMethodCall::answer(message, size, response, [](const MethodCodec::MethodCall& call) {
        if (call.method == QLatin1String("launch"))
            return launch(call.arguments.toMap());
        return PluginMethodCall::notImplemented();
    });
}
} // namespace

void brelt_url_launcher_plugin_register(BreltPluginRegistrarRef registrar)
{
    brelt_registrar_set_message_handler(registrar, kChannel, handleMessage, nullptr);
}
