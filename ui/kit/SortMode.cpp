/*
 * Lists the sort orders, maps each to its label key and offers the same to QML as plain numbers.
 * SortModes adds only the conversion and a range check; the free functions decide order and
 * contents.
 */
#include "ui/kit/SortMode.h"

namespace {
QVariantList asNumbers(const QList<SortMode>& modes)
{
    QVariantList numbers;
    for (SortMode mode : modes)
        numbers.append(int(mode));
    return numbers;
}
} // namespace

QString sortModeLabelKey(SortMode mode)
{
    switch (mode) {
    case SortMode::defaultOrder:
        return QStringLiteral("sort.default");
    case SortMode::latest:
        return QStringLiteral("sort.latest");
    case SortMode::oldest:
        return QStringLiteral("sort.oldest");
    case SortMode::az:
        return QStringLiteral("sort.az");
    case SortMode::za:
        return QStringLiteral("sort.za");
    case SortMode::highestRating:
        return QStringLiteral("sort.highest_rating");
    }
    // Reached only by a number cast to SortMode that matches none of the cases.
    return {};
}

QList<SortMode> allSortModes()
{
    return {SortMode::defaultOrder, SortMode::latest, SortMode::oldest,
            SortMode::az,           SortMode::za,     SortMode::highestRating};
}

QList<SortMode> liveSortModes()
{
    QList<SortMode> modes = allSortModes();
    modes.removeAll(SortMode::highestRating);
    return modes;
}

QVariantList SortModes::all() const
{
    return asNumbers(allSortModes());
}

QVariantList SortModes::live() const
{
    return asNumbers(liveSortModes());
}

QString SortModes::labelKey(int mode) const
{
    // Relies on defaultOrder being the first enumerator and highestRating the last: 0 to 5 pass,
    // -1 and 6 give an empty string.
    if (mode < int(SortMode::defaultOrder) || mode > int(SortMode::highestRating))
        return {};
    return sortModeLabelKey(SortMode(mode));
}
