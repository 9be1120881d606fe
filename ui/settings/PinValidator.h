#pragma once

#include <QValidator>
#include <QtQml/qqmlregistration.h>

// What a PIN field takes: ASCII digits only, at most six. Other scripts' digits and pasted text with
// anything else in it are refused whole, so the field never holds a PIN the keypad could not type.
class PinValidator : public QValidator {
    Q_OBJECT
    QML_ELEMENT
public:
    static constexpr int kMaxLength = 6;

    using QValidator::QValidator;

    static bool isAcceptable(const QString& text);
    State validate(QString& input, int& position) const override;
};
