#pragma once

#include "data/parental/ParentalService.h"

#include <QUrl>

#include <qcoro/qcorotask.h>

// The PIN dialog as a modal overlay: true only when it closed with a verified PIN; cancelling it,
// its barrier and the back key give false.
namespace ParentalPinPrompt {
const QUrl& dialogComponent();
QCoro::Task<bool> showPinDialog(PinVerifier verify);
// Makes the parental gate and the settings entry ask through this dialog.
void install();
} // namespace ParentalPinPrompt
