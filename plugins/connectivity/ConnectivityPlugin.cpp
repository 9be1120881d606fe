#include "ConnectivityPlugin.h"

#include "PluginMethodCall.h"

#include <QNetworkInformation>

namespace {
constexpr char kChannel[] = "brelt/connectivity";

QString currentState()
{
    // Without a backend for this system (no network manager, as on build machines) nobody knows.
    if (!QNetworkInformation::instance() &&
        !QNetworkInformation::loadBackendByFeatures(QNetworkInformation::Feature::Reachability))
        return QStringLiteral("unknown");
    switch (QNetworkInformation::instance()->reachability()) {
    case QNetworkInformation::Reachability::Online:
        return QStringLiteral("online");
    case QNetworkInformation::Reachability::Disconnected:
    case QNetworkInformation::Reachability::Local:
    case QNetworkInformation::Reachability::Site:
        // A local or site network alone does not reach the servers the application talks to.
        return QStringLiteral("offline");
    case QNetworkInformation::Reachability::Unknown:
        break;
    }
    return QStringLiteral("unknown");
}

void handleMessage(const uint8_t* message, size_t size, BreltMessageResponseRef response, void* userData)
{
    PluginMethodCall::answer(message, size, response, [](const MethodCodec::MethodCall& call) {
        if (call.method == QLatin1String("check"))
            return PluginMethodCall::success(currentState());
        return PluginMethodCall::notImplemented();
    });
}
} // namespace

void brelt_connectivity_plugin_register(BreltPluginRegistrarRef registrar)
{
    brelt_registrar_set_message_handler(registrar, kChannel, handleMessage, nullptr);
}
