/*
 * Judges a PIN field's text as a whole and never answers Intermediate; empty text passes, so the
 * field can be cleared.
 */
#include "ui/settings/PinValidator.h"

bool PinValidator::isAcceptable(const QString& text)
{
    if (text.size() > kMaxLength)
        return false;
    for (const QChar c : text) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    }
    return true;
}

QValidator::State PinValidator::validate(QString& input, int& position) const
{
    Q_UNUSED(position)
    return isAcceptable(input) ? Acceptable : Invalid;
}
