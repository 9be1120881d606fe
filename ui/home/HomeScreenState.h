#pragma once

#include "data/backend/announcements/Announcement.h"
#include "data/backend/homepanel/HomePanel.h"
#include "ui/shell/ClockStatusService.h"

#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <qcoro/qcorotask.h>

#include <optional>

class AnnouncementsService;
class CurrentCredentialsService;
class HomePanelService;
class LocalStore;
class PreferencesService;
class VodCatalogService;

// The home page's state: starts the signed-in user's background work when the page is built, turns
// the home panel and the catalogue states into the section tiles, counts unread announcements,
// writes the footer and opens one announcement popup per page.
class HomeScreenState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    // The page item: the popup opens only while it is shown.
    Q_PROPERTY(QQuickItem* view READ view WRITE setView NOTIFY viewChanged)
    Q_PROPERTY(ClockStatusService* clock READ clock CONSTANT)
    // One map per visible tile: key, title, subtitle, icon, from, to, preparing, refreshing, failed, autofocus.
    Q_PROPERTY(QVariantList sectionTiles READ sectionTiles NOTIFY sectionTilesChanged)
    Q_PROPERTY(int unreadCount READ unreadCount NOTIFY unreadCountChanged)
    Q_PROPERTY(QString unreadBadge READ unreadBadge NOTIFY unreadCountChanged)
    Q_PROPERTY(QString footerText READ footerText NOTIFY footerTextChanged)
    Q_PROPERTY(bool welcomeVisible READ welcomeVisible NOTIFY welcomeChanged)
    // badge, welcome, title, highlight, subtitle, rightToLeft, features (icon, color, text).
    Q_PROPERTY(QVariantMap welcome READ welcome NOTIFY welcomeChanged)
public:
    explicit HomeScreenState(QObject* parent = nullptr);
    ~HomeScreenState() override;

    QQuickItem* view() const { return m_view; }
    void setView(QQuickItem* view);
    ClockStatusService* clock() const { return m_clock; }

    QVariantList sectionTiles() const { return m_sectionTiles; }
    int unreadCount() const;
    QString unreadBadge() const;
    QString footerText() const;
    // "" when no full refresh has finished yet.
    QString lastUpdateText() const;
    bool welcomeVisible() const;
    QVariantMap welcome() const;
    bool popupShown() const { return m_popupShown; }

    // The page calls it once it is built: starts the account line, the announcements with the popup
    // check, the catalogues and the home panel, none of them awaited.
    Q_INVOKABLE void initState();
    // Leaving the page: nothing more opens from it.
    Q_INVOKABLE void dispose();

    Q_INVOKABLE void openSection(const QString& key);
    Q_INVOKABLE void openAnnouncements();
    Q_INVOKABLE void openSettings();
    Q_INVOKABLE void askCloseApplication();

    // After the announcements have loaded; at most one popup per state.
    void checkAnnouncementPopup();

    // The section opened last in this process (it takes the initial focus).
    static std::optional<QString> lastOpenedHomeSection();
    static void setLastOpenedHomeSection(std::optional<QString> key);

Q_SIGNALS:
    void viewChanged();
    void sectionTilesChanged();
    void unreadCountChanged();
    void footerTextChanged();
    void welcomeChanged();

private:
    void loadCatalogues();
    void connectServices();
    void rebuildSectionTiles();
    void traceMoviesTileReady();
    QVariantMap buildTile(const HomePanelTile& tile, const QString& lastUpdate) const;
    bool isMounted() const;
    void showPopup(const Announcement& announcement);
    static QCoro::Task<> popupAfterLoad(QPointer<HomeScreenState> state, AnnouncementsService* service);
    static void pushUnlessCurrent(const QString& route);

    ClockStatusService* m_clock;
    VodCatalogService* m_vod;
    HomePanelService* m_homePanel;
    PreferencesService* m_preferences;
    AnnouncementsService* m_announcements;
    CurrentCredentialsService* m_credentials;
    LocalStore* m_store;
    QPointer<QQuickItem> m_view;
    QVariantList m_sectionTiles;
    bool m_moviesTileReady = false;
    bool m_started = false;
    bool m_disposed = false;
    bool m_popupShown = false;
};
