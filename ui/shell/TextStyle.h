#pragma once

#include <QColor>
#include <QObject>
#include <QtQml/qqml.h>

// One of the base text styles. Weight is on the 100-900 scale QML's font.weight uses; line height is
// a multiple of the size, 0 where the font's own line spacing applies.
class TextStyle {
    Q_GADGET
    QML_VALUE_TYPE(textStyle)
    Q_PROPERTY(qreal size MEMBER size CONSTANT)
    Q_PROPERTY(int weight MEMBER weight CONSTANT)
    Q_PROPERTY(QColor color MEMBER color CONSTANT)
    Q_PROPERTY(qreal lineHeight MEMBER lineHeight CONSTANT)
public:
    qreal size = 14;
    int weight = 400;
    QColor color = Qt::white;
    qreal lineHeight = 0;

    friend bool operator==(const TextStyle&, const TextStyle&) = default;
};
