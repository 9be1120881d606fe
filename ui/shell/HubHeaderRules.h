#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

// The four tabs of the movie and series hubs' header, in order.
enum class HubTab { home, liveTv, movies, series };

// The hub header's rules (singleton HubHeaderRules of "import Brelt"): its width breakpoints, the
// texts of its account chips and where its tabs lead. Widths are the header's own, not the window's.
class HubHeaderRules : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
public:
    static constexpr qreal kNarrowBelow = 640;
    static constexpr qreal kAccountChipsFrom = 820;
    static constexpr qreal kClockChipFrom = 1080;
    // The search field keeps room for its whole hint: the chips give way below it.
    static constexpr qreal kSearchFieldMinimum = 220;

    using QObject::QObject;

    Q_INVOKABLE static bool isNarrow(qreal width) { return width < kNarrowBelow; }
    // searchRoom: the width the search field would keep with the chip shown (the clock chip's room
    // counts the account chips as shown).
    Q_INVOKABLE static bool showsAccountChips(qreal width, qreal searchRoom = kSearchFieldMinimum)
    {
        return width >= kAccountChipsFrom && searchRoom >= kSearchFieldMinimum;
    }
    Q_INVOKABLE static bool showsClockChip(qreal width, qreal searchRoom = kSearchFieldMinimum)
    {
        return width >= kClockChipFrom && searchRoom >= kSearchFieldMinimum;
    }
    Q_INVOKABLE static QString tabLabelKey(int tab);
    // "—" for an empty user name.
    Q_INVOKABLE static QString userNameText(const QString& userName);
    // Exactly "unlimited" reads as the translated vod.unlimited; any other text stays as it is.
    Q_INVOKABLE static bool isUnlimited(const QString& expiry) { return expiry == QLatin1String("unlimited"); }
    // Nothing for the hub's own tab; home clears the stack, the others replace the hub page, each
    // unless its route is on top already.
    Q_INVOKABLE static void switchTab(int currentTab, int tab);
    // The settings button: pushes the settings page unless it is on top already.
    Q_INVOKABLE static void openSettings();
};
