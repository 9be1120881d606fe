/*
 * Asks for the parental PIN in a modal overlay and turns the outcome into one bool. install()
 * registers a callback, and each call of it builds a PinDialogState around the verifier, hands it
 * to the QML dialog as `pinState` and waits for the overlay to close.
 */
#include "ui/settings/ParentalPinPrompt.h"

#include "ui/settings/PinDialogState.h"

#include "platform/navigation/OverlayHost.h"

#include <QQmlEngine>

#include <memory>

namespace ParentalPinPrompt {

const QUrl& dialogComponent()
{
    static const QUrl url(QStringLiteral("qrc:/Brelt/ui/settings/PinDialog.qml"));
    return url;
}

QCoro::Task<bool> showPinDialog(PinVerifier verify)
{
    // The state outlives the dialog's view: it goes only after the overlay has closed.
    std::unique_ptr<PinDialogState, void (*)(PinDialogState*)> state(new PinDialogState(std::move(verify)),
                                                                     [](PinDialogState* s) { s->deleteLater(); });
    // Without this the QML engine could claim the parentless object and delete it while the
    // unique_ptr still owns it.
    QQmlEngine::setObjectOwnership(state.get(), QQmlEngine::CppOwnership);
    const QVariantMap properties{
        {QStringLiteral("pinState"), QVariant::fromValue(static_cast<QObject*>(state.get()))}};
    const QVariant result = co_await OverlayHost::instance().showDialog(dialogComponent(), properties);
    // A dialog closed with a true result still gives false unless the verifier accepted a PIN.
    co_return result.toBool() && state->isVerified();
}

void install()
{
    setParentalPinDialog([](PinVerifier verify) { return showPinDialog(std::move(verify)); });
}

} // namespace ParentalPinPrompt
