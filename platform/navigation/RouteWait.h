#pragma once

#include <QString>
#include <QVariant>

#include <qcoro/qcorotask.h>

class Navigator;

// Pushes the route and completes once that page has left the stack (popped, or the stack replaced
// beneath it). Completes at once when the push was skipped: the route was already on top or is
// unknown.
QCoro::Task<> pushAndWaitUntilClosed(Navigator* navigator, QString name, QVariant argument = {});
