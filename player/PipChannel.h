#pragma once

#include <QString>
#include <QVariant>

#include <functional>

// The client of the picture-in-picture channel. This platform has no picture-in-picture, so the
// support query answers false and nothing is ever sent.
class PipChannel {
public:
    static constexpr char kName[] = "com.brelt.player/pip";

    // Made on first use; registers the handler of incoming calls where the messenger takes one.
    static PipChannel& instance();

    void setModeChangeCallback(std::function<void(bool inPip)> callback) { m_onModeChange = std::move(callback); }
    void clearModeChangeCallback() { m_onModeChange = nullptr; }
    bool isSupported();

    // An incoming call: "onPipModeChanged" reports true only for the boolean true.
    QVariant handleCall(const QString& method, const QVariant& arguments);

private:
    PipChannel();

    bool m_supported = false;
    std::function<void(bool)> m_onModeChange;
};
