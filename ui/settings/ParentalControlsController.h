#pragma once

#include "ui/settings/CategoryChecklistModel.h"

#include "data/library/MediaKind.h"
#include "platform/registry/Controller.h"

#include <QSet>
#include <QtQml/qqmlregistration.h>

#include <qcoro/qcorotask.h>

class ParentalService;
class ProviderService;

// The parental pages of the active playlist: whether a PIN is set, the PIN form, and the locked
// categories of the three kinds, edited here and stored on save.
class ParentalControlsController : public Controller {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the parental routes")
    Q_PROPERTY(bool hasPin READ hasPin NOTIFY hasPinChanged)
    Q_PROPERTY(bool changingPin READ changingPin WRITE setChangingPin NOTIFY changingPinChanged)
    Q_PROPERTY(bool loading READ loading NOTIFY loadingChanged)
    Q_PROPERTY(bool busy READ busy NOTIFY busyChanged)
    Q_PROPERTY(CategoryChecklistModel* liveCategories READ liveCategories CONSTANT)
    Q_PROPERTY(CategoryChecklistModel* movieCategories READ movieCategories CONSTANT)
    Q_PROPERTY(CategoryChecklistModel* seriesCategories READ seriesCategories CONSTANT)
    // A playlist session: only its live groups can be locked, so the movie and series sections go.
    Q_PROPERTY(bool playlistSession READ playlistSession CONSTANT)
public:
    explicit ParentalControlsController(QObject* parent = nullptr);

    bool hasPin() const { return m_hasPin; }
    bool changingPin() const { return m_changingPin; }
    void setChangingPin(bool changing);
    bool loading() const { return m_loading; }
    bool busy() const { return m_busy; }
    bool playlistSession() const { return m_playlistSession; }
    CategoryChecklistModel* liveCategories() { return &m_live; }
    CategoryChecklistModel* movieCategories() { return &m_movies; }
    CategoryChecklistModel* seriesCategories() { return &m_series; }
    CategoryChecklistModel* section(MediaKind kind);
    const QSet<QString>& lockedKeys() const { return m_lockedKeys; }

    QCoro::Task<> load();
    QCoro::Task<> loadCategories();
    // Replaces any earlier PIN; the old one is not asked for.
    QCoro::Task<> savePin(QString pin);
    // Removes the PIN and every lock of the playlist.
    QCoro::Task<> removePin();
    QCoro::Task<> saveLocks();

    Q_INVOKABLE void toggleLock(const QString& key);
    // kind: "live", "movie" or "series"; keys of the other sections stay as they are.
    Q_INVOKABLE void selectAll(const QString& kind);
    Q_INVOKABLE void unselectAll(const QString& kind);
    // The menu's remove tile and the locks page's save button: each leaves its page once stored.
    Q_INVOKABLE void startRemovePin();
    Q_INVOKABLE void startSaveLocks();

Q_SIGNALS:
    void hasPinChanged();
    void changingPinChanged();
    void loadingChanged();
    void busyChanged();

protected:
    void onInit() override;

private:
    ParentalService& parentalOrThrow() const;
    QCoro::Task<> runThenLeave(bool removing);
    QCoro::Task<> loadPlaylistGroups();
    void setLockedKeys(QSet<QString> keys);
    void setHasPin(bool hasPin);
    void setLoading(bool loading);
    void setBusy(bool busy);

    ParentalService* m_parental;
    ProviderService* m_provider;
    bool m_hasPin = false;
    bool m_changingPin = false;
    bool m_loading = true;
    bool m_busy = false;
    bool m_playlistSession = false;
    CategoryChecklistModel m_live;
    CategoryChecklistModel m_movies;
    CategoryChecklistModel m_series;
    QSet<QString> m_lockedKeys;
};
