#include "ui/live/LiveTvController.h"

#include "ui/live/LivePseudoCategories.h"

#include "ui/shell/RouteNames.h"
#include "data/CurrentCredentialsService.h"
#include "data/catalog/LiveCatalogService.h"
#include "data/library/LibraryService.h"
#include "data/models/LenientReaders.h"
#include "data/parental/ParentalService.h"
#include "data/play/PlayRequest.h"
#include "data/preferences/PreferencesService.h"
#include "data/provider/ProviderService.h"
#include "data/provider/StateError.h"
#include "data/storage/LocalStore.h"
#include "platform/async/Clock.h"
#include "platform/async/Spawn.h"
#include "platform/diagnostics/DiagnosticsLog.h"
#include "platform/json/JsonObject.h"
#include "platform/navigation/Navigator.h"
#include "platform/registry/ServiceRegistry.h"
#include "player/EngineOptions.h"
#include "player/KeepAwakeHolder.h"
#include "player/OpenPlayer.h"
#include "player/PlayerDisposalTracker.h"
#include "player/PlayerHandoff.h"
#include "player/media/MediaPlayer.h"
#include "player/media/MediaPlayerFactory.h"
#include "player/media/VideoOutput.h"

using namespace LivePseudoCategories;

namespace {
template <typename T> T* findService()
{
    return ServiceRegistry::instance().find<T>();
}

bool isLiveSessionM3u()
{
    const CurrentCredentialsService* credentials = findService<CurrentCredentialsService>();
    const StreamCredentialsPtr current = credentials ? credentials->credentials() : nullptr;
    return current && current->sourceType == SourceType::m3u;
}

void disconnectAll(QList<QMetaObject::Connection>& connections)
{
    for (const QMetaObject::Connection& connection : std::as_const(connections))
        QObject::disconnect(connection);
    connections.clear();
}

QList<qint64> idsOf(const QList<LiveChannel>& channels)
{
    QList<qint64> ids;
    ids.reserve(channels.size());
    for (const LiveChannel& channel : channels)
        ids.append(channel.id);
    return ids;
}
} // namespace

LiveTvController::LiveTvController(QObject* parent) : Controller(parent) {}

void LiveTvController::onReady()
{
    if (!hasSelectedCategory())
        spawn(startLoading(), QStringLiteral("live tv"));
}

void LiveTvController::onClose()
{
    ++m_epgTimerSerial;
    cancelEpg();
    disconnectAll(m_subscriptions);
    ++m_watchedTimerSerial;
    disconnect(m_keepAwakeSubscription);
    KeepAwakeHolder::instance().deactivate(this);
    m_switchTimer.cancel();
    releasePreviewPlayers();
    // Closed while the player route still holds the lent player (the whole stack was replaced):
    // nobody would take it back, so it goes now rather than play on unseen.
    releaseHandedOverPlayer();
}

void LiveTvController::subscribeOnce()
{
    if (m_subscribed)
        return;
    m_subscribed = true;
    if (LiveCatalogService* catalogue = findService<LiveCatalogService>()) {
        m_subscriptions.append(connect(catalogue, &LiveCatalogService::stateChanged, this,
                                       [this, catalogue] { applyCatalogState(catalogue->state()); }));
    }
    if (LibraryService* library = findService<LibraryService>()) {
        m_subscriptions.append(
            connect(library, &LibraryService::recentChannelsChanged, this, &LiveTvController::refreshRecents));
        m_subscriptions.append(
            connect(library, &LibraryService::recentChannelsChanged, this, &LiveTvController::updatePseudoCounts));
        m_subscriptions.append(connect(library, &LibraryService::favouritesChanged, this, [this] {
            ++m_favouritesRevision;
            Q_EMIT favouritesChanged();
            updatePseudoCounts();
        }));
    }
    if (PreferencesService* preferences = findService<PreferencesService>())
        m_subscriptions.append(connect(preferences, &PreferencesService::deviceTypeChanged, this,
                                       &LiveTvController::mobileDeviceChanged));
    m_subscriptions.append(
        connect(this, &LiveTvController::previewPlayingChanged, this, &LiveTvController::applyWatchedRule));
    m_keepAwakeSubscription =
        connect(this, &LiveTvController::previewPlayingChanged, this, &LiveTvController::applyKeepAwakeRule);
}

void LiveTvController::applyKeepAwakeRule()
{
    KeepAwakeHolder::instance().setActive(this, m_previewPlaying);
}

void LiveTvController::updatePseudoCounts()
{
    const LibraryService* library = findService<LibraryService>();
    if (!library)
        return;
    m_categoryModel.setPseudoCounts(int(library->recentChannels().size()),
                                    int(library->favouritesOfKind(MediaKind::live).size()));
}

bool LiveTvController::isFavourite(qint64 channelId) const
{
    const LibraryService* library = findService<LibraryService>();
    return library && library->isFavourite(MediaKind::live, channelId);
}

bool LiveTvController::mobileDevice() const
{
    const PreferencesService* preferences = findService<PreferencesService>();
    return preferences && preferences->deviceType() == DeviceTypePref::mobile;
}

QCoro::Task<> LiveTvController::startLoading()
{
    subscribeOnce();
    LiveCatalogService* catalogue = findService<LiveCatalogService>();
    if (!catalogue) {
        // Nobody signed in yet: the screen shows the catalogue's error instead of failing.
        showLoadError();
        co_return;
    }
    applyCatalogState(catalogue->state());
    const LifeGuard alive = lifeGuard();
    std::exception_ptr failure;
    try {
        co_await catalogue->load();
    } catch (...) {
        failure = std::current_exception();
    }
    if (!failure)
        co_return;
    // The screen shows the failure instead of waiting for a catalogue that will not come.
    if (alive && m_index.channels().isEmpty())
        showLoadError();
    std::rethrow_exception(failure);
}

void LiveTvController::showLoadError()
{
    m_loading = false;
    m_errorKey = QString::fromLatin1(LiveCatalogService::kLoadError);
    Q_EMIT loadingChanged();
    Q_EMIT errorKeyChanged();
}

void LiveTvController::applyCatalogState(const LiveCatalogState& state)
{
    const bool firstLoad = state.isFirstLoad();
    if (firstLoad != m_loading) {
        m_loading = firstLoad;
        Q_EMIT loadingChanged();
    }
    const std::optional<QString> errorKey = state.hasChannels() ? std::nullopt : state.error;
    if (errorKey != m_errorKey) {
        m_errorKey = errorKey;
        Q_EMIT errorKeyChanged();
    }
    if (!state.hasChannels())
        return;
    m_index = LiveChannelIndex(state.channels);
    const LocalStore* store = findService<LocalStore>();
    const QSet<QString> hidden = store ? store->getHiddenCategoryKeys() : QSet<QString>();
    QList<LiveCategory> categories = LivePseudoCategories::all();
    for (const LiveCategory& category : state.categories) {
        if (!hidden.contains(QStringLiteral("live:") + category.id))
            categories.append(category);
    }
    m_categoryModel.setCategories(std::move(categories), m_index.categoryCounts());
    updatePseudoCounts();
    if (!m_selectedCategory)
        spawn(selectCategory(LiveCategory{kAllId, {}, std::nullopt}), QStringLiteral("live tv category"));
    else
        showCategory(*m_selectedCategory);
}

QCoro::Task<> LiveTvController::selectCategory(LiveCategory category, bool byUser)
{
    if (!isPseudo(category.id)) {
        const LifeGuard alive = lifeGuard();
        // Tasks are built before they are awaited: g++ 12 destroys temporaries of a co_await
        // expression twice.
        QCoro::Task<bool> asking = requestCategoryAccess(QStringLiteral("live:") + category.id);
        const bool allowed = co_await asking;
        if (!alive || !allowed)
            co_return;
    }
    if (byUser) {
        m_focusChannelsPending = true;
        ++m_focusChannelsSerial;
        Q_EMIT focusChannelsRequested();
    }
    m_selectedCategory = category;
    Q_EMIT selectedCategoryChanged();
    const bool previewRunning = m_previewedChannel.has_value();
    if (!previewRunning) {
        setSelectedChannel(std::nullopt);
        resetPreview();
        setEpg({});
        ++m_epgTimerSerial;
        cancelEpg();
    }
    showCategory(category);
    if (!previewRunning) {
        const QList<LiveChannel> visible = visibleChannels();
        setSelectedChannel(visible.isEmpty() ? std::nullopt : std::optional(visible.first()));
    }
}

void LiveTvController::showCategory(const LiveCategory& category)
{
    if (category.id == kRecentId)
        setChannels(recentChannels());
    else if (category.id == kFavouritesId)
        setChannels(favouriteChannels());
    else if (category.id.isEmpty())
        setChannels(m_index.channels());
    else
        setChannels(m_index.channelsOfCategory(category.id));
}

void LiveTvController::setChannels(QList<LiveChannel> channels)
{
    const bool countChanges = channels.size() != m_channels.size();
    m_channels = std::move(channels);
    if (countChanges)
        Q_EMIT categoryChannelsChanged();
    rebuildShownChannels();
}

void LiveTvController::rebuildShownChannels()
{
    m_channelModel.setChannels(m_searchText.trimmed().isEmpty() ? visibleChannels()
                                                                : searchChannels(m_searchText));
}

QList<LiveChannel> LiveTvController::visibleChannels() const
{
    if (m_selectedCategory && m_selectedCategory->id == kRecentId)
        return m_channels;
    return sortChannels(m_channels);
}

QList<LiveChannel> LiveTvController::searchChannels(const QString& query) const
{
    if (query.trimmed().isEmpty())
        return visibleChannels();
    return m_index.search(query, m_sortMode);
}

QList<LiveChannel> LiveTvController::sortChannels(const QList<LiveChannel>& channels) const
{
    return m_index.sorted(channels, m_sortMode);
}

void LiveTvController::setSortMode(SortMode mode)
{
    if (mode == m_sortMode)
        return;
    m_sortMode = mode;
    Q_EMIT sortModeChanged();
    rebuildShownChannels();
}

void LiveTvController::setSearchText(const QString& text)
{
    if (text == m_searchText)
        return;
    m_searchText = text;
    Q_EMIT searchTextChanged();
    rebuildShownChannels();
}

LiveChannel LiveTvController::catalogueChannelOr(qint64 id, const QString& name,
                                                 const std::optional<QString>& icon) const
{
    if (const LiveChannel* known = m_index.find(id))
        return *known;
    LiveChannel channel;
    channel.id = id;
    channel.name = name;
    channel.icon = icon;
    return channel;
}

QList<LiveChannel> LiveTvController::recentChannels() const
{
    const LibraryService* library = findService<LibraryService>();
    QList<LiveChannel> result;
    if (!library)
        return result;
    for (const QVariant& record : library->recentChannels()) {
        const QVariantMap map = record.toMap();
        const QVariant icon = map.value(QStringLiteral("icon"));
        result.append(catalogueChannelOr(map.value(QStringLiteral("id")).toLongLong(),
                                         map.value(QStringLiteral("name")).toString(),
                                         icon.isNull() ? std::nullopt : std::optional(icon.toString())));
    }
    return result;
}

QList<LiveChannel> LiveTvController::favouriteChannels() const
{
    const LibraryService* library = findService<LibraryService>();
    QList<LiveChannel> result;
    if (!library)
        return result;
    for (const FavouriteEntry& entry : library->favouritesOfKind(MediaKind::live))
        result.append(catalogueChannelOr(entry.id, entry.title, entry.posterUrl));
    return result;
}

void LiveTvController::refreshRecents()
{
    if (!m_selectedCategory || m_selectedCategory->id != kRecentId)
        return;
    QList<LiveChannel> fresh = recentChannels();
    const PreferencesService* preferences = findService<PreferencesService>();
    const bool mobile = preferences && preferences->deviceType() == DeviceTypePref::mobile;
    if (fresh.size() == m_channels.size()) {
        const QList<qint64> freshIds = idsOf(fresh);
        const QList<qint64> shownIds = idsOf(m_channels);
        // On a television a channel watched again keeps its row until the list is shown anew, so
        // the focused row does not jump away under the remote.
        const bool same = mobile ? freshIds == shownIds
                                 : std::all_of(freshIds.begin(), freshIds.end(),
                                               [&](qint64 id) { return shownIds.contains(id); });
        if (same)
            return;
    }
    setChannels(std::move(fresh));
}

void LiveTvController::previewChannel(const LiveChannel& channel)
{
    if (m_previewedChannel && m_previewedChannel->id == channel.id)
        return;
    setSelectedChannel(channel);
    setPreviewedChannel(channel);
    selectPreviewChannel(channel);
    startEpgTimer(channel);
}

void LiveTvController::startEpgTimer(const LiveChannel& channel)
{
    spawn(loadShortEpgAfterDelay(channel, ++m_epgTimerSerial), QStringLiteral("live epg"));
}

QCoro::Task<> LiveTvController::loadShortEpgAfterDelay(LiveChannel channel, quint64 serial)
{
    const LifeGuard alive = lifeGuard();
    co_await delay(kEpgDelay);
    if (!alive || serial != m_epgTimerSerial)
        co_return;
    QCoro::Task<> loading = loadShortEpg(std::move(channel));
    co_await loading;
}

void LiveTvController::cancelEpg()
{
    if (m_epgCancel)
        m_epgCancel->cancel();
}

QCoro::Task<> LiveTvController::loadShortEpg(LiveChannel channel)
{
    if (isLiveSessionM3u())
        co_return;
    cancelEpg();
    const HttpCancelToken token;
    m_epgCancel = token;
    setEpgLoading(true);
    setEpg({});
    const LifeGuard alive = lifeGuard();
    try {
        ProviderService* provider = findService<ProviderService>();
        if (!provider)
            throw std::runtime_error("no provider service");
        const std::shared_ptr<const ProviderClient> client = provider->client();
        QCoro::Task<JsonArray> request = client->getShortEpg(channel.id, token);
        const JsonArray listings = co_await request;
        if (alive && !token.isCancelled()) {
            QStringList titles;
            for (const JsonValue& listing : listings) {
                if (listing.isObject())
                    titles.append(decodeEpgText(toStrLenient(listing.object().value("title"))));
            }
            setEpg(std::move(titles));
        }
    } catch (...) {
        // No programme information is shown as none; the pane needs no error.
    }
    if (alive && m_epgCancel && m_epgCancel->state() == token.state())
        setEpgLoading(false);
}

QCoro::Task<> LiveTvController::toggleFavourite(LiveChannel channel)
{
    LibraryService* library = findService<LibraryService>();
    if (!library)
        co_return;
    FavouriteEntry entry;
    entry.kind = MediaKind::live;
    entry.id = channel.id;
    entry.title = channel.name;
    entry.posterUrl = channel.icon;
    const LifeGuard alive = lifeGuard();
    QCoro::Task<> toggling = library->toggleFavourite(entry);
    co_await toggling;
    if (!alive || !m_selectedCategory || m_selectedCategory->id != kFavouritesId)
        co_return;
    setChannels(favouriteChannels());
    const bool selectedListed =
        m_selectedChannel && std::any_of(m_channels.begin(), m_channels.end(), [this](const LiveChannel& listed) {
            return listed.id == m_selectedChannel->id;
        });
    if (selectedListed)
        co_return;
    if (m_channels.isEmpty()) {
        setSelectedChannel(std::nullopt);
        co_return;
    }
    setSelectedChannel(m_channels.first());
    QCoro::Task<> loading = loadShortEpg(m_channels.first());
    co_await loading;
}

QCoro::Task<> LiveTvController::markWatched(LiveChannel channel)
{
    if (LibraryService* library = findService<LibraryService>()) {
        QCoro::Task<> adding = library->addRecentChannel(channel.id, channel.name, channel.icon);
        co_await adding;
    }
}

void LiveTvController::setPreviewPlaying(bool playing)
{
    if (playing == m_previewPlaying)
        return;
    m_previewPlaying = playing;
    Q_EMIT previewPlayingChanged();
}

void LiveTvController::applyWatchedRule()
{
    const quint64 serial = ++m_watchedTimerSerial;
    if (m_previewPlaying && m_previewedChannel)
        spawn(markWatchedAfterDelay(*m_previewedChannel, serial), QStringLiteral("live watched"));
}

QCoro::Task<> LiveTvController::markWatchedAfterDelay(LiveChannel channel, quint64 serial)
{
    const LifeGuard alive = lifeGuard();
    co_await delay(kWatchedAfter);
    if (!alive || serial != m_watchedTimerSerial || !m_previewPlaying || !m_previewedChannel ||
        m_previewedChannel->id != channel.id)
        co_return;
    QCoro::Task<> marking = markWatched(std::move(channel));
    co_await marking;
}

bool LiveTvController::takeFocusChannelsRequest()
{
    const bool pending = m_focusChannelsPending;
    m_focusChannelsPending = false;
    return pending;
}

void LiveTvController::setSelectedChannel(std::optional<LiveChannel> channel)
{
    m_selectedChannel = std::move(channel);
    Q_EMIT selectedChannelChanged();
}

void LiveTvController::setPreviewedChannel(std::optional<LiveChannel> channel)
{
    m_previewedChannel = std::move(channel);
    Q_EMIT previewedChannelChanged();
}

void LiveTvController::setEpg(QStringList titles)
{
    if (titles == m_epg)
        return;
    m_epg = std::move(titles);
    Q_EMIT epgChanged();
}

void LiveTvController::setEpgLoading(bool loading)
{
    if (loading == m_epgLoading)
        return;
    m_epgLoading = loading;
    Q_EMIT epgLoadingChanged();
}

void LiveTvController::selectCategoryAt(int row)
{
    if (row >= 0 && row < m_categoryModel.count())
        spawn(selectCategory(m_categoryModel.categories()[row], true), QStringLiteral("live tv category"));
}

void LiveTvController::runGuarded(const char* what, const std::function<void()>& action)
{
    try {
        action();
    } catch (...) {
        DiagnosticsLog::log(QString::fromLatin1(what) + QStringLiteral(" failed: ") +
                                AsyncErrors::describe(std::current_exception()),
                            QStringLiteral("live"), DiagLevel::warn);
    }
}

void LiveTvController::previewChannelAt(int row)
{
    if (row < 0 || row >= m_channelModel.count())
        return;
    const LiveChannel channel = m_channelModel.channels()[row];
    runGuarded("live preview", [&] { previewChannel(channel); });
}

void LiveTvController::activateChannelAt(int row)
{
    if (row < 0 || row >= m_channelModel.count())
        return;
    const LiveChannel channel = m_channelModel.channels()[row];
    if (m_previewedChannel && m_previewedChannel->id == channel.id)
        spawn(openChannelFullScreen(channel), QStringLiteral("live full screen"));
    else
        runGuarded("live preview", [&] { previewChannel(channel); });
}

void LiveTvController::openSelectedFullScreen()
{
    if (m_selectedChannel)
        spawn(openChannelFullScreen(*m_selectedChannel), QStringLiteral("live full screen"));
}

void LiveTvController::resumePreviewFromView()
{
    runGuarded("live preview", [this] { resumePreview(); });
}

void LiveTvController::toggleFavouriteOfSelected()
{
    if (m_selectedChannel)
        spawn(toggleFavourite(*m_selectedChannel), QStringLiteral("live favourite"));
}

QVariantMap LiveTvController::selectedChannelMap() const
{
    if (!m_selectedChannel)
        return {};
    return {{QStringLiteral("channelId"), m_selectedChannel->id},
            {QStringLiteral("name"), m_selectedChannel->name},
            {QStringLiteral("icon"), m_selectedChannel->icon.value_or(QString())}};
}

// --- the preview ---

VideoOutput* LiveTvController::previewVideo() const
{
    return m_previewPlayer ? m_previewPlayer->videoOutput() : nullptr;
}

void LiveTvController::setPreviewReady(bool ready)
{
    if (ready == m_previewReady)
        return;
    m_previewReady = ready;
    Q_EMIT previewReadyChanged();
}

void LiveTvController::setPreviewPlayer(std::shared_ptr<MediaPlayer> player)
{
    if (player == m_previewPlayer)
        return;
    m_previewPlayer = std::move(player);
    Q_EMIT previewVideoChanged();
}

QString LiveTvController::previewUrlFor(const LiveChannel& channel) const
{
    if (channel.url && !channel.url->isEmpty())
        return *channel.url;
    ProviderService* provider = findService<ProviderService>();
    if (!provider)
        throw StateError("no provider service");
    return provider->client()->liveStreamUrl(channel.id);
}

bool LiveTvController::isPreviewPlaying() const
{
    return m_previewPlayer && m_previewPlaying;
}

void LiveTvController::selectPreviewChannel(const LiveChannel& channel)
{
    if (m_previewSuspended)
        return;
    const QString url = previewUrlFor(channel);
    if (url.isEmpty())
        return;
    if (m_previewUrl == url && isPreviewPlaying())
        return;
    m_switchTimer.cancel();
    const qint64 now = Clock::current().nowMs();
    const qint64 elapsed = m_lastSwitchAtMs ? now - *m_lastSwitchAtMs : kSwitchInterval.count();
    if (elapsed < kSwitchInterval.count())
        m_switchTimer.start(kSwitchInterval - std::chrono::milliseconds(elapsed),
                            [this, url] { switchPreview(url); });
    else
        switchPreview(url);
}

void LiveTvController::switchPreview(const QString& url)
{
    if (m_previewSuspended)
        return;
    m_lastSwitchAtMs = Clock::current().nowMs();
    spawn(playPreviewInMpv(url), QStringLiteral("live preview"));
}

void LiveTvController::createPreviewPlayer()
{
    std::shared_ptr<MediaPlayer> player = MediaPlayerFactory::create(EngineOptions::previewPlayerSettings());
    applyMpvOptions(*player, true, EngineOptions::wantsSoftwareDecoding(true, findService<PreferencesService>()));
    setPreviewPlayer(player);
    subscribePreviewPlayer(player);
}

QCoro::Task<> LiveTvController::playPreviewInMpv(QString url)
{
    if (m_previewSuspended)
        co_return;
    m_previewUrl = url;
    setPreviewPlaying(false);
    const LifeGuard alive = lifeGuard();
    bool created = false;
    std::shared_ptr<MediaPlayer> player;
    try {
        if (!m_previewPlayer) {
            setPreviewReady(false);
            createPreviewPlayer();
            created = true;
        }
        player = m_previewPlayer;
        // Players let go of earlier are gone before the next stream opens (at most 500 ms).
        co_await PlayerDisposalTracker::instance().waitForPending();
        if (!alive || m_previewPlayer != player || m_previewSuspended)
            co_return;
        QCoro::Task<> opening = player->open(url, EngineOptions::mediaHeaders());
        co_await opening;
        if (alive && m_previewPlayer == player && !m_previewSuspended && m_previewUrl == url)
            setPreviewReady(true);
    } catch (...) {
        DiagnosticsLog::log(QStringLiteral("live preview failed (mpv) ") + streamLabel(url) +
                                QStringLiteral(": ") + AsyncErrors::describe(std::current_exception()),
                            QStringLiteral("live"), DiagLevel::warn);
        if (alive && created && player && m_previewPlayer == player)
            setPreviewReady(false);
    }
}

void LiveTvController::subscribePreviewPlayer(const std::shared_ptr<MediaPlayer>& player)
{
    MediaPlayer* subscribed = player.get();
    m_previewSubscriptions.append(
        connect(subscribed, &MediaPlayer::playingChanged, this, [this, subscribed](bool playing) {
            // A player that is no longer the preview's reports nothing here.
            if (m_previewPlayer.get() != subscribed)
                return;
            setPreviewPlaying(playing);
            if (playing)
                setPreviewReady(true);
        }));
}

void LiveTvController::cancelPreviewSubscriptions()
{
    disconnectAll(m_previewSubscriptions);
}

void LiveTvController::releasePreviewPlayers()
{
    if (!m_previewPlayer)
        return;
    std::shared_ptr<MediaPlayer> player = m_previewPlayer;
    // The picture leaves the pane before the player goes.
    setPreviewPlayer(nullptr);
    releasePlayerObject(player, [this] { cancelPreviewSubscriptions(); });
}

void LiveTvController::releaseHandedOverPlayer()
{
    if (!m_handedOverPlayer)
        return;
    std::shared_ptr<MediaPlayer> player = std::exchange(m_handedOverPlayer, nullptr);
    m_handedOverVideo.clear();
    // Still in the slot when the player route never took it.
    PlayerHandoff::instance().clear();
    releasePlayerObject(player, [] {});
}

void LiveTvController::stopPreview()
{
    m_previewSuspended = true;
    resetPreview();
}

void LiveTvController::resetPreview()
{
    m_switchTimer.cancel();
    m_previewUrl.reset();
    if (m_previewedChannel)
        setPreviewedChannel(std::nullopt);
    setPreviewReady(false);
    setPreviewPlaying(false);
    releasePreviewPlayers();
}

void LiveTvController::resumePreview()
{
    if (!m_previewSuspended)
        return;
    m_previewSuspended = false;
    if (!m_selectedChannel)
        return;
    m_previewUrl.reset();
    const LiveChannel channel = *m_selectedChannel;
    setPreviewedChannel(channel);
    selectPreviewChannel(channel);
}

bool LiveTvController::canHandOver(const LiveChannel& channel, const QString& url) const
{
    return m_previewedChannel && m_previewedChannel->id == channel.id && m_previewPlayer && m_previewUrl == url &&
           m_previewReady;
}

QCoro::Task<> LiveTvController::waitMpvPreviewReady(QString url)
{
    if (m_previewSuspended)
        co_return;
    m_switchTimer.cancel();
    if (!m_previewPlayer || m_previewUrl != url)
        spawn(playPreviewInMpv(url), QStringLiteral("live preview"));
    const MediaPlayer* present = m_previewPlayer.get();
    const LifeGuard alive = lifeGuard();
    for (int poll = 0; poll < kReadyPolls; ++poll) {
        if (!alive || m_previewSuspended || m_previewPlayer.get() != present || m_previewReady)
            co_return;
        co_await delay(kReadyPoll);
    }
}

void LiveTvController::handOverPreview()
{
    m_switchTimer.cancel();
    m_previewSuspended = true;
    cancelPreviewSubscriptions();
    m_handedOverPlayer = m_previewPlayer;
    m_handedOverVideo = m_previewPlayer->videoOutput();
    setPreviewPlayer(nullptr);
    setPreviewReady(false);
    setPreviewPlaying(false);
    PlayerHandoff::instance().fill(m_handedOverPlayer, m_handedOverVideo);
}

QCoro::Task<> LiveTvController::openChannelFullScreen(LiveChannel channel)
{
    const Navigator* navigator = Navigator::instance();
    if (m_openingFullScreen || (navigator && navigator->currentRoute() == RouteNames::kPlayer))
        co_return;
    m_openingFullScreen = true;
    const LifeGuard alive = lifeGuard();
    std::exception_ptr failure;
    try {
        QCoro::Task<> marking = markWatched(channel);
        co_await marking;
        if (!alive)
            co_return;
        setSelectedChannel(channel);
        startEpgTimer(channel);
        const QString url = previewUrlFor(channel);
        PlayRequest request;
        request.url = url;
        request.title = channel.name;
        request.isLive = true;
        if (m_previewedChannel && m_previewedChannel->id == channel.id) {
            QCoro::Task<> waiting = waitMpvPreviewReady(url);
            co_await waiting;
        }
        if (!alive)
            co_return;
        if (canHandOver(channel, url))
            handOverPreview();
        else
            stopPreview();
        QCoro::Task<> playing = openPlayer(std::move(request));
        co_await playing;
    } catch (...) {
        failure = std::current_exception();
    }
    // Once closed, the close hook has let go of every player already.
    if (!alive)
        co_return;
    m_openingFullScreen = false;
    takeBackPreview(channel);
    if (failure)
        std::rethrow_exception(failure);
}

void LiveTvController::takeBackPreview(const LiveChannel& channel)
{
    std::shared_ptr<MediaPlayer> player = std::exchange(m_handedOverPlayer, nullptr);
    QPointer<VideoOutput> video = std::exchange(m_handedOverVideo, nullptr);
    const bool consumed = PlayerHandoff::instance().isConsumed();
    PlayerHandoff::instance().clear();
    if (player && video && !consumed) {
        adoptMpvPreview(std::move(player), video, channel);
        return;
    }
    if (player)
        releasePlayerObject(player, [] {});
    resumePreview();
}

void LiveTvController::adoptMpvPreview(std::shared_ptr<MediaPlayer> player, VideoOutput* video,
                                       const LiveChannel& channel)
{
    Q_UNUSED(video); // the player's own output, which it keeps for its life
    try {
        m_previewSuspended = false;
        setPreviewPlayer(player);
        m_previewUrl = previewUrlFor(channel);
        setPreviewedChannel(channel);
        setSelectedChannel(channel);
        subscribePreviewPlayer(player);
        setPreviewReady(true);
        setPreviewPlaying(player->isPlaying());
        if (!player->isPlaying())
            spawn(player->play(), QStringLiteral("live preview"));
    } catch (...) {
        // A player that cannot be taken back is let go of, not left playing unseen.
        if (m_previewPlayer == player)
            releasePreviewPlayers();
        m_previewUrl.reset();
        m_previewSuspended = false;
        setPreviewedChannel(channel);
        setSelectedChannel(channel);
        selectPreviewChannel(channel);
    }
}
