/*
 * Lets the channel's caller read and change the host window. The registrar travels as user data
 * from registration to handleMessage and, captured in a lambda, on to call, which looks the window
 * up for each request and passes it by reference to the setters. Each setter checks its argument
 * types before it touches the window, so a refused call changes nothing.
 */
#include "WindowManagerPlugin.h"

#include "PluginMethodCall.h"

#include <QWindow>

namespace {
constexpr char kChannel[] = "brelt/window_manager";

using PluginMethodCall::badArguments;
using PluginMethodCall::success;

// Tests the stored type and not whether it can be converted, so the string "800" is refused
// although QVariant could turn it into a number.
bool isNumber(const QVariant& value)
{
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
    case QMetaType::Double:
        return true;
    default:
        return false;
    }
}

MethodCodec::MethodResult setTitle(QWindow& window, const QVariantMap& arguments)
{
    const QVariant title = arguments.value(QStringLiteral("title"));
    if (title.typeId() != QMetaType::QString)
        return badArguments(QStringLiteral("setTitle needs a title"));
    window.setTitle(title.toString());
    return success();
}

MethodCodec::MethodResult setMinimumSize(QWindow& window, const QVariantMap& arguments)
{
    const QVariant width = arguments.value(QStringLiteral("width"));
    const QVariant height = arguments.value(QStringLiteral("height"));
    // Both are checked before either is used. Fractions are then rounded to whole pixels: 799.6 by
    // 450.2 becomes 800 by 450.
    if (!isNumber(width) || !isNumber(height))
        return badArguments(QStringLiteral("setMinimumSize needs a width and a height"));
    // Qt sizes windows in logical pixels already, so the device pixel ratio is not needed here.
    window.setMinimumSize(QSize(qRound(width.toDouble()), qRound(height.toDouble())));
    return success();
}

MethodCodec::MethodResult setFullScreen(QWindow& window, const QVariantMap& arguments)
{
    const QVariant fullScreen = arguments.value(QStringLiteral("fullScreen"));
    if (fullScreen.typeId() != QMetaType::Bool)
        return badArguments(QStringLiteral("setFullScreen needs fullScreen"));
    // The state alone, so a window not shown yet stays hidden until its host shows it.
    Qt::WindowStates states = window.windowStates();
    // Changes this one bit and keeps the others: for a maximized window the value goes from 2 to 6
    // and, when full screen ends, back to 2, still maximized.
    states.setFlag(Qt::WindowFullScreen, fullScreen.toBool());
    window.setWindowStates(states);
    return success();
}

MethodCodec::MethodResult call(BreltPluginRegistrarRef registrar, const MethodCodec::MethodCall& call)
{
    QWindow* window = static_cast<QWindow*>(brelt_registrar_get_window(registrar));
    // Comes before the method name is looked at, so without a window even an unknown method gets
    // the noWindow answer.
    if (!window)
        return PluginMethodCall::noWindow();
    const QVariantMap arguments = call.arguments.toMap();
    if (call.method == QLatin1String("setTitle"))
        return setTitle(*window, arguments);
    if (call.method == QLatin1String("setMinimumSize"))
        return setMinimumSize(*window, arguments);
    if (call.method == QLatin1String("isFullScreen"))
        return success(window->windowStates().testFlag(Qt::WindowFullScreen));
    if (call.method == QLatin1String("setFullScreen"))
        return setFullScreen(*window, arguments);
    return PluginMethodCall::notImplemented();
}

void handleMessage(const uint8_t* message, size_t size, BreltMessageResponseRef response, void* userData)
{
    auto* registrar = static_cast<BreltPluginRegistrarRef>(userData);
    PluginMethodCall::answer(message, size, response, [registrar](const MethodCodec::MethodCall& request) {
        return call(registrar, request);
    });
}
} // namespace

void brelt_window_manager_plugin_register(BreltPluginRegistrarRef registrar)
{
    // The engine owns the registrar for as long as the handler can run.
    brelt_registrar_set_message_handler(registrar, kChannel, handleMessage, registrar);
}
