#pragma once

#include <QObject>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

// The grid's geometry and the rating filter's values, kept out of QML so they can be tested
// (singleton VodGridRules of "import Brelt").
class VodGridRules : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
public:
    static constexpr int kColumns = 6;
    static constexpr qreal kInsets = 56;

    using QObject::QObject;

    Q_INVOKABLE static int columns() { return kColumns; }
    Q_INVOKABLE static qreal columnSpacing(bool compact) { return compact ? 12 : 20; }
    Q_INVOKABLE static qreal rowSpacing(bool compact) { return compact ? 14 : 22; }
    // (W - 56 - 5 gaps) / 6, never below 1 px: a grid narrower than its gaps still shows its tiles.
    Q_INVOKABLE static qreal tileWidth(qreal width, bool compact);
    // A 2:3 poster and 32 for the texts below it.
    Q_INVOKABLE static qreal tileHeight(qreal tileWidth) { return 1.5 * tileWidth + 32; }
    // The rating filter's values in menu order, as the enum's numbers.
    Q_INVOKABLE static QVariantList ratingFilters() { return {0, 1, 2, 3}; }
    Q_INVOKABLE static QString ratingFilterLabelKey(int filter);
    static double ratingFilterMinimum(int filter);
};
