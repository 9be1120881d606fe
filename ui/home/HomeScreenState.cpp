/*
 * Holds the home page's state: section tiles, welcome card, footer, unread badge and the
 * announcement pop-up. Service signals lead to rebuilt tiles or to change signals after which QML
 * reads the texts again. initState() starts the loads once, and holds the catalogues back until
 * after a frame if a view has been set, so setView() belongs before it. Work that ends later
 * checks through a QPointer that the state still exists, and dispose() turns off what must not
 * happen on a page that has been left.
 */
#include "ui/home/HomeScreenState.h"

#include "ui/home/HomeRules.h"

#include "data/CurrentCredentialsService.h"
#include "data/backend/announcements/AnnouncementsService.h"
#include "data/backend/homepanel/HomePanelService.h"
#include "data/catalog/LiveCatalogService.h"
#include "data/catalog/VodCatalogService.h"
#include "data/preferences/PreferencesService.h"
#include "data/storage/LocalStore.h"
#include "platform/async/Spawn.h"
#include "platform/diagnostics/StartupTrace.h"
#include "platform/i18n/Translator.h"
#include "platform/navigation/Navigator.h"
#include "platform/navigation/OverlayHost.h"
#include "platform/registry/ServiceRegistry.h"
#include "ui/kit/FrameCallback.h"
#include "ui/shell/ClockStatusService.h"
#include "ui/shell/RouteNames.h"
#include "ui/shell/ShellActions.h"

namespace {
const QString kHomeTag = QStringLiteral("home");
const QUrl kPopupDialog(QStringLiteral("qrc:/Brelt/ui/announcements/AnnouncementPopupDialog.qml"));
const QUrl kCloseDialog(QStringLiteral("qrc:/Brelt/ui/home/CloseAppDialog.qml"));
// The announcement stands out over a darker barrier than other dialogs.
constexpr qreal kPopupBarrierOpacity = 0.72;

// Kept for the whole process rather than in the page's state, so a home page built anew can focus
// the section the user came from. Unset until a section is opened.
std::optional<QString>& lastOpenedSection()
{
    static std::optional<QString> key;
    return key;
}

// Takes the map by value, so it lives in the coroutine's frame while the dialog is open.
QCoro::Task<> openPopupDialog(QVariantMap properties)
{
    co_await OverlayHost::instance().showDialog(kPopupDialog, properties, true, kPopupBarrierOpacity);
}

QCoro::Task<> confirmCloseApplication()
{
    const QVariant answer = co_await OverlayHost::instance().showDialog(kCloseDialog);
    // A dialog closed without an answer gives an invalid QVariant, which converts to false and
    // leaves the application running.
    if (answer.toBool())
        ShellActions::instance().closeApplication();
}
} // namespace

// Services are looked up once, and any of them may be absent; the methods test the pointers and
// fall back to built-in or empty values.
HomeScreenState::HomeScreenState(QObject* parent)
    : QObject(parent), m_clock(ServiceRegistry::instance().find<ClockStatusService>()),
      m_vod(ServiceRegistry::instance().find<VodCatalogService>()),
      m_homePanel(ServiceRegistry::instance().find<HomePanelService>()),
      m_preferences(ServiceRegistry::instance().find<PreferencesService>()),
      m_announcements(ServiceRegistry::instance().find<AnnouncementsService>()),
      m_credentials(ServiceRegistry::instance().find<CurrentCredentialsService>()),
      m_store(ServiceRegistry::instance().find<LocalStore>())
{
    connectServices();
    rebuildSectionTiles();
}

HomeScreenState::~HomeScreenState()
{
    dispose();
}

void HomeScreenState::connectServices()
{
    // These lambdas are connected with this as the context object, so Qt drops the connections
    // when the state is destroyed.
    const auto tiles = [this] { rebuildSectionTiles(); };
    const auto footer = [this] { Q_EMIT footerTextChanged(); };
    const auto welcome = [this] { Q_EMIT welcomeChanged(); };
    // The subtitles and the footer carry the last-update time, which a finished refresh has just written.
    connect(&ShellActions::instance(), &ShellActions::isRefreshingChanged, this, tiles);
    connect(&ShellActions::instance(), &ShellActions::isRefreshingChanged, this, footer);
    connect(&Translator::instance(), &Translator::languageChanged, this, tiles);
    connect(&Translator::instance(), &Translator::languageChanged, this, footer);
    connect(&Translator::instance(), &Translator::languageChanged, this, welcome);
    if (m_credentials)
        connect(m_credentials, &CurrentCredentialsService::credentialsChanged, this, tiles);
    if (m_vod) {
        for (auto signal : {&VodCatalogService::moviesStateChanged, &VodCatalogService::seriesStateChanged}) {
            connect(m_vod, signal, this, tiles);
            connect(m_vod, signal, this, footer);
        }
    }
    if (m_preferences) {
        // The time format shows in the last-update text, which both the tiles and the footer
        // contain.
        connect(m_preferences, &PreferencesService::timeFormatChanged, this, tiles);
        connect(m_preferences, &PreferencesService::timeFormatChanged, this, footer);
    }
    if (m_homePanel) {
        connect(m_homePanel, &HomePanelService::panelChanged, this, tiles);
        connect(m_homePanel, &HomePanelService::panelChanged, this, footer);
        connect(m_homePanel, &HomePanelService::panelChanged, this, welcome);
        // The welcome card waits for loaded(), so that change matters even when the panel's
        // content stays the same.
        connect(m_homePanel, &HomePanelService::loadedChanged, this, welcome);
    }
    if (m_announcements) {
        connect(m_announcements, &AnnouncementsService::itemsChanged, this, &HomeScreenState::unreadCountChanged);
        connect(m_announcements, &AnnouncementsService::revisionChanged, this,
                &HomeScreenState::unreadCountChanged);
    }
}

void HomeScreenState::setView(QQuickItem* view)
{
    if (m_view == view)
        return;
    // initState() looks at the view to choose between loading now and loading after a frame, and
    // isMounted() needs it before a pop-up may open.
    m_view = view;
    Q_EMIT viewChanged();
}

void HomeScreenState::initState()
{
    // Runs once per state; after dispose() it does nothing.
    if (m_started || m_disposed)
        return;
    m_started = true;
    if (m_clock)
        m_clock->refreshAccount();
    if (m_announcements)
        spawn(popupAfterLoad(this, m_announcements), kHomeTag);
    // The catalogues come after the page's first frame: a large one read from the cache and
    // published while the page is being built would hold that frame, and with it the first key.
    if (!m_view) {
        loadCatalogues();
    } else {
        // The callback may come after the page is gone or disposed, so it holds a QPointer and
        // tests both.
        QPointer<HomeScreenState> self(this);
        FrameCallback::afterNextFrame(m_view, [self] {
            if (self && !self->m_disposed)
                self->loadCatalogues();
        });
    }
    if (m_homePanel)
        spawn(m_homePanel->fetch(), kHomeTag);
}

void HomeScreenState::loadCatalogues()
{
    if (m_vod)
        m_vod->ensureLoaded();
    // Looked up at the time of use rather than kept as a member; without the service live channels
    // are simply skipped.
    if (auto* live = ServiceRegistry::instance().find<LiveCatalogService>())
        live->ensureLoaded();
}

void HomeScreenState::dispose()
{
    // Only sets the flag, and nothing resets it. Connections and spawned tasks stay; deferred
    // catalogue loading and the pop-up read the flag before they act.
    m_disposed = true;
}

QCoro::Task<> HomeScreenState::popupAfterLoad(QPointer<HomeScreenState> state, AnnouncementsService* service)
{
    // Static with a QPointer, because the state may be destroyed while the load is awaited;
    // whether the page is still shown is then tested in checkAnnouncementPopup().
    co_await service->loadOnce();
    if (state)
        state->checkAnnouncementPopup();
}

bool HomeScreenState::isMounted() const
{
    // An item without a window is not part of a scene, so there is no page for a dialog to stand
    // over.
    return !m_disposed && m_view && m_view->window();
}

void HomeScreenState::checkAnnouncementPopup()
{
    // A page state shows one pop-up at most. If the page is not mounted the flag stays unset, and
    // the announcement is not marked as shown.
    if (m_popupShown || !isMounted() || !m_announcements)
        return;
    const std::optional<Announcement> next = m_announcements->nextPopup();
    if (!next)
        return;
    m_popupShown = true;
    // Counted as shown even when the page goes before the dialog could open.
    spawn(m_announcements->markPopupShown(*next), kHomeTag);
    QPointer<HomeScreenState> self(this);
    // Copied for the callback, since the optional is gone by the time the frame arrives.
    const Announcement announcement = *next;
    FrameCallback::afterNextFrame(m_view, [self, announcement] {
        // Tested a second time, as the page can be left between the request and the frame.
        if (self && self->isMounted())
            self->showPopup(announcement);
    });
}

void HomeScreenState::showPopup(const Announcement& announcement)
{
    // A missing image is passed as an empty string, so the dialog receives all three properties
    // whatever the announcement holds.
    const QVariantMap properties{
        {QStringLiteral("title"), announcement.title},
        {QStringLiteral("body"), announcement.body},
        {QStringLiteral("imageUrl"), announcement.imageUrl.value_or(QString())},
    };
    spawn(openPopupDialog(properties), kHomeTag);
}

int HomeScreenState::unreadCount() const
{
    return m_announcements ? m_announcements->unreadCount() : 0;
}

QString HomeScreenState::unreadBadge() const
{
    return HomeRules::unreadBadgeText(unreadCount());
}

QString HomeScreenState::lastUpdateText() const
{
    const qint64 at = m_store ? m_store->getLastCatalogUpdate() : 0;
    // Covers both a missing store and a time that was not recorded. The empty text makes the tiles
    // fall back to the panel's subtitles and drops this part from the footer.
    if (at < 1)
        return {};
    // Without preferences the 12-hour form is used.
    const bool h24 = m_preferences && m_preferences->uses24HourClock();
    QString time = HomeRules::formatUpdateTime(at, h24);
    if (Translator::instance().isRightToLeft())
        time = HomeRules::isolatedLeftToRight(time);
    return translate(QStringLiteral("home.last_update"), {{QStringLiteral("time"), time}});
}

QString HomeScreenState::footerText() const
{
    QString panelFooter = m_homePanel ? m_homePanel->panel().footer : QString();
    // In an Arabic line the panel's notice, English as built in, would have its closing full stop
    // and its leading sign carried to the line's ends.
    if (Translator::instance().isRightToLeft() && !panelFooter.isEmpty())
        panelFooter = HomeRules::isolatedByItsOwnDirection(panelFooter);
    return HomeRules::footerText(lastUpdateText(), panelFooter);
}

// Builds the whole list afresh from panel, credentials, catalogue states and last update, then
// publishes it if it differs. Several signals lead here, often with no visible effect.
void HomeScreenState::rebuildSectionTiles()
{
    const HomePanel panel = m_homePanel ? m_homePanel->panel() : HomePanel::builtin();
    const StreamCredentialsPtr credentials = m_credentials ? m_credentials->credentials() : nullptr;
    // With nobody signed in the type counts as xtream, so the movies and series tiles stay
    // visible.
    const SourceType type = credentials ? credentials->sourceType : SourceType::xtream;
    const QString lastUpdate = lastUpdateText();
    QVariantList tiles;
    for (const HomePanelTile& tile : panel.tiles) {
        if (HomeRules::isHomeTileVisible(tile.key, type))
            tiles.append(buildTile(tile, lastUpdate));
    }
    // The section opened last takes the initial focus, else the first one.
    int focusIndex = 0;
    // An unset key equals no tile, and a section that is now hidden finds none either; in both
    // cases the focus stays on index 0.
    for (int i = 0; i < tiles.size(); ++i) {
        if (tiles[i].toMap().value(QStringLiteral("key")).toString() == lastOpenedSection())
            focusIndex = i;
    }
    if (!tiles.isEmpty()) {
        // toMap() returns a copy, so the changed map has to be put back into the list. The test
        // for an empty list keeps focusIndex 0 from reaching past its end.
        QVariantMap first = tiles[focusIndex].toMap();
        first.insert(QStringLiteral("autofocus"), true);
        tiles[focusIndex] = first;
    }
    // Comes before the early return, so readiness is followed even when the tiles are unchanged.
    traceMoviesTileReady();
    // An equal list sends no signal, which spares the view from rebuilding its tiles.
    if (tiles == m_sectionTiles)
        return;
    m_sectionTiles = tiles;
    Q_EMIT sectionTilesChanged();
}

// The start-up trace's mark of the first frame that offers the movies as ready to open.
void HomeScreenState::traceMoviesTileReady()
{
    const bool ready = m_vod && !HomeRules::sectionFlags(m_vod->moviesState()).preparing;
    // Marks the change from not ready to ready, not each rebuild; the previous value is kept in
    // m_moviesTileReady. Going back to preparing arms it again.
    if (ready && !m_moviesTileReady)
        StartupTrace::markNextFrame("movies tile ready");
    m_moviesTileReady = ready;
}

QVariantMap HomeScreenState::buildTile(const HomePanelTile& tile, const QString& lastUpdate) const
{
    HomeRules::SectionFlags flags;
    const bool vodKind = tile.key == QLatin1String("movies") || tile.key == QLatin1String("series");
    // Other tiles, and all tiles when there is no catalogue service, keep the three flags false.
    if (vodKind && m_vod)
        flags = HomeRules::sectionFlags(tile.key == QLatin1String("movies") ? m_vod->moviesState()
                                                                            : m_vod->seriesState());
    // The catalogue's condition outranks the time, and the time outranks the panel's own subtitle.
    // A failed series tile therefore shows the retry text even if a last update is known.
    QString subtitle = lastUpdate.isEmpty() ? tile.subtitle : lastUpdate;
    if (flags.preparing)
        subtitle = translate(QStringLiteral("home.preparing"));
    else if (flags.failed)
        subtitle = translate(QStringLiteral("home.tap_retry"));
    return {
        {QStringLiteral("key"), tile.key},
        {QStringLiteral("title"), tile.title},
        {QStringLiteral("subtitle"), subtitle},
        {QStringLiteral("icon"), HomeRules::sectionIcon(tile.icon)},
        {QStringLiteral("from"), HomeRules::parseHexColor(tile.from)},
        {QStringLiteral("to"), HomeRules::parseHexColor(tile.to)},
        {QStringLiteral("preparing"), flags.preparing},
        {QStringLiteral("refreshing"), flags.refreshing},
        {QStringLiteral("failed"), flags.failed},
        {QStringLiteral("autofocus"), false},
    };
}

bool HomeScreenState::welcomeVisible() const
{
    // Needs a loaded panel, so the built-in content that welcome() falls back to is not shown
    // while the service is missing or still loading.
    return m_homePanel && m_homePanel->loaded() && m_homePanel->panel().enabled;
}

QVariantMap HomeScreenState::welcome() const
{
    const HomePanel panel = m_homePanel ? m_homePanel->panel() : HomePanel::builtin();
    // Read on each call; the language signal connected above makes QML ask again, so the texts
    // follow a change of language.
    const QString language = Translator::instance().language();
    QVariantList features;
    for (const HomePanelFeature& feature : panel.features) {
        features.append(QVariantMap{
            {QStringLiteral("icon"), HomeRules::featureIcon(feature.icon)},
            {QStringLiteral("color"), HomeRules::featureColor(feature.color)},
            {QStringLiteral("text"), feature.text.forLanguage(language)},
        });
    }
    return {
        {QStringLiteral("badge"), panel.badge},
        {QStringLiteral("welcome"), panel.welcome.forLanguage(language)},
        {QStringLiteral("title"), panel.title},
        {QStringLiteral("highlight"), panel.highlight},
        {QStringLiteral("subtitle"), panel.subtitle.forLanguage(language)},
        {QStringLiteral("rightToLeft"), language == QLatin1String("ar")},
        {QStringLiteral("features"), features},
    };
}

void HomeScreenState::pushUnlessCurrent(const QString& route)
{
    Navigator* navigator = Navigator::instance();
    // A second press while the route is already on top pushes nothing, so Back does not have to
    // leave the same page twice. Without a navigator the call has no effect.
    if (navigator && navigator->currentRoute() != route)
        navigator->push(route);
}

void HomeScreenState::openSection(const QString& key)
{
    const bool movies = key == QLatin1String("movies");
    if ((movies || key == QLatin1String("series")) && m_vod) {
        const CatalogKind kind = movies ? CatalogKind::movies : CatalogKind::series;
        // A tile that failed with an empty catalogue retries on the spot: the page stays, and the
        // remembered section is not changed. An error with items still held is not failed here and
        // opens the hub.
        if (HomeRules::sectionFlags(m_vod->state(kind)).failed) {
            spawn(m_vod->forceRefresh(kind), kHomeTag);
            return;
        }
    }
    // Remembered for the next tile build, which gives this section the focus when the user
    // returns.
    setLastOpenedHomeSection(key);
    pushUnlessCurrent(HomeRules::homeSectionRoute(key));
}

void HomeScreenState::openAnnouncements()
{
    pushUnlessCurrent(RouteNames::kAnnouncements);
}

void HomeScreenState::openSettings()
{
    pushUnlessCurrent(RouteNames::kSettings);
}

// Returns at once; the answer is handled in the spawned task, which uses no member of this state
// and so may outlive it.
void HomeScreenState::askCloseApplication()
{
    spawn(confirmCloseApplication(), kHomeTag);
}

std::optional<QString> HomeScreenState::lastOpenedHomeSection()
{
    return lastOpenedSection();
}

// Passing nullopt forgets the section, and the next tile build focuses the first tile again.
void HomeScreenState::setLastOpenedHomeSection(std::optional<QString> key)
{
    lastOpenedSection() = std::move(key);
}
