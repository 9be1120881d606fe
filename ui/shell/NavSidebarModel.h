#pragma once

#include "ui/shell/KavrenNavDestination.h"

#include <QObject>
#include <QPointer>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

class VodCatalogService;
struct VodCatalogState;

// What the navigation sidebar lists and where its entries lead. The movies and series entries
// hide once their catalogue finished loading (or failed) with no items, unless they are the page
// shown; entries are rebuilt when the shell's refreshing flag or a movie or series state changes.
class NavSidebarModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    // The current destination, as the enum's number.
    Q_PROPERTY(int current READ current WRITE setCurrent NOTIFY currentChanged)
    // One map per visible entry: destination, route, labelKey, icon, selected.
    Q_PROPERTY(QVariantList entries READ entries NOTIFY entriesChanged)
public:
    explicit NavSidebarModel(QObject* parent = nullptr);

    int current() const { return int(m_current); }
    void setCurrent(int destination);
    QVariantList entries() const { return m_entries; }

    // Without a catalogue service every destination shows.
    static bool isDestinationVisible(KavrenNavDestination destination, KavrenNavDestination current,
                                     const VodCatalogService* catalogues);
    static bool hasItemsOrIsLoading(const VodCatalogState& state);

    // Nothing for the current destination; home, announcements and settings replace the page,
    // live TV, movies and series are pushed, each unless its route is on top already.
    Q_INVOKABLE void openDestination(int destination) const;

Q_SIGNALS:
    void currentChanged();
    void entriesChanged();

private:
    void rebuild();

    KavrenNavDestination m_current = KavrenNavDestination::home;
    QPointer<VodCatalogService> m_catalogues;
    QVariantList m_entries;
};
