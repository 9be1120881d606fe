#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

// The orders a list offers, in this order. The live channel list offers all but highestRating.
enum class SortMode { defaultOrder, latest, oldest, az, za, highestRating };

QString sortModeLabelKey(SortMode mode);
QList<SortMode> allSortModes();
QList<SortMode> liveSortModes();

// The modes as QML reads them (singleton SortModes of "import Brelt"): values are the enum's numbers.
class SortModes : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QVariantList all READ all CONSTANT)
    Q_PROPERTY(QVariantList live READ live CONSTANT)
public:
    using QObject::QObject;

    QVariantList all() const;
    QVariantList live() const;
    Q_INVOKABLE QString labelKey(int mode) const;
};
