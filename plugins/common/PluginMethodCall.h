#pragma once

#include "MethodCodec.h"
#include "brelt_plugin_registrar.h"

#include <QVariantMap>

#include <functional>

// The plug-ins' side of a method call: decode it, run the plug-in's method, send the encoded result.
namespace PluginMethodCall {

using Method = std::function<MethodCodec::MethodResult(const MethodCodec::MethodCall& call)>;

void answer(const uint8_t* message, size_t size, BreltMessageResponseRef response, const Method& method);

MethodCodec::MethodResult success(const QVariant& value = {});
MethodCodec::MethodResult error(const QString& code, const QString& message);
MethodCodec::MethodResult notImplemented();
MethodCodec::MethodResult badArguments(const QString& message);
MethodCodec::MethodResult noWindow();

} // namespace PluginMethodCall
