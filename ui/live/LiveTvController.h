#pragma once

#include "ui/live/LiveCategoryListModel.h"
#include "ui/live/LiveChannelIndex.h"
#include "ui/live/LiveChannelListModel.h"

#include "data/models/LiveCatalogState.h"
#include "platform/async/OneShotTimer.h"
#include "platform/http/HttpCancelToken.h"
#include "platform/registry/Controller.h"
#include "ui/kit/SortMode.h"

#include <QPointer>
#include <QStringList>

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>

class MediaPlayer;
class VideoOutput;

// The live TV screen's controller: turns the live catalogue into the category list with its counts,
// the sorted or searched channel list of the selected category, the selected channel and its
// programme now and next; keeps favourites and recently watched channels in step with the library
// and puts the parental gate before every provider category.
//
// It also owns the preview: one player made by the first switch and reused for every later one, at
// most one switch per 400 ms, and going full screen lends the running player to the player route
// and takes it back when that route closes, so the channel plays on without a new connection.
class LiveTvController : public Controller {
    Q_OBJECT
    Q_PROPERTY(LiveCategoryListModel* categories READ categoryModel CONSTANT)
    Q_PROPERTY(LiveChannelListModel* channels READ channelModel CONSTANT)
    Q_PROPERTY(QString selectedCategoryId READ selectedCategoryId NOTIFY selectedCategoryChanged)
    Q_PROPERTY(bool hasSelectedCategory READ hasSelectedCategory NOTIFY selectedCategoryChanged)
    Q_PROPERTY(QVariantMap selectedChannel READ selectedChannelMap NOTIFY selectedChannelChanged)
    Q_PROPERTY(QStringList epg READ epgTitles NOTIFY epgChanged)
    Q_PROPERTY(bool epgLoading READ epgLoading NOTIFY epgLoadingChanged)
    Q_PROPERTY(bool loading READ loading NOTIFY loadingChanged)
    Q_PROPERTY(QString errorKey READ errorKeyText NOTIFY errorKeyChanged)
    Q_PROPERTY(int sortMode READ sortModeValue WRITE setSortModeValue NOTIFY sortModeChanged)
    Q_PROPERTY(QString searchText READ searchText WRITE setSearchText NOTIFY searchTextChanged)
    Q_PROPERTY(int focusChannelsSerial READ focusChannelsSerial NOTIFY focusChannelsRequested)
    Q_PROPERTY(double categoriesScrollOffset MEMBER m_categoriesScrollOffset)
    Q_PROPERTY(double channelsScrollOffset MEMBER m_channelsScrollOffset)
    Q_PROPERTY(int categoryChannelCount READ categoryChannelCount NOTIFY categoryChannelsChanged)
    Q_PROPERTY(bool hasPreviewedChannel READ hasPreviewedChannel NOTIFY previewedChannelChanged)
    Q_PROPERTY(qint64 previewedChannelId READ previewedChannelId NOTIFY previewedChannelChanged)
    Q_PROPERTY(bool previewReady READ previewReady NOTIFY previewReadyChanged)
    Q_PROPERTY(bool previewPlaying READ previewPlaying NOTIFY previewPlayingChanged)
    Q_PROPERTY(VideoOutput* previewVideo READ previewVideo NOTIFY previewVideoChanged)
    Q_PROPERTY(int favouritesRevision READ favouritesRevision NOTIFY favouritesChanged)
    Q_PROPERTY(bool mobileDevice READ mobileDevice NOTIFY mobileDeviceChanged)
    Q_MOC_INCLUDE("player/media/VideoOutput.h")
public:
    static constexpr std::chrono::milliseconds kEpgDelay{350};
    static constexpr std::chrono::seconds kWatchedAfter{8};
    static constexpr std::chrono::milliseconds kSwitchInterval{400};
    static constexpr std::chrono::milliseconds kReadyPoll{40};
    static constexpr int kReadyPolls = 20;

    explicit LiveTvController(QObject* parent = nullptr);

    LiveCategoryListModel* categoryModel() { return &m_categoryModel; }
    LiveChannelListModel* channelModel() { return &m_channelModel; }

    const QList<LiveChannel>& allChannels() const { return m_index.channels(); }
    const QHash<QString, int>& categoryCounts() const { return m_index.categoryCounts(); }
    const QList<LiveChannel>& channels() const { return m_channels; }
    // The selected category's channels, before any search.
    int categoryChannelCount() const { return int(m_channels.size()); }
    const std::optional<LiveCategory>& selectedCategory() const { return m_selectedCategory; }
    const std::optional<LiveChannel>& selectedChannel() const { return m_selectedChannel; }
    const std::optional<LiveChannel>& previewedChannel() const { return m_previewedChannel; }
    const QStringList& epgTitles() const { return m_epg; }
    bool epgLoading() const { return m_epgLoading; }
    bool loading() const { return m_loading; }
    const std::optional<QString>& errorKey() const { return m_errorKey; }
    SortMode sortMode() const { return m_sortMode; }
    const QString& searchText() const { return m_searchText; }
    int focusChannelsSerial() const { return m_focusChannelsSerial; }
    // The channels pane asks once per request whether to focus its first row.
    Q_INVOKABLE bool takeFocusChannelsRequest();
    bool hasSelectedCategory() const { return m_selectedCategory.has_value(); }
    QString selectedCategoryId() const { return m_selectedCategory ? m_selectedCategory->id : QString(); }

    QCoro::Task<> startLoading();
    void applyCatalogState(const LiveCatalogState& state);
    QCoro::Task<> selectCategory(LiveCategory category, bool byUser = false);
    void showCategory(const LiveCategory& category);
    QList<LiveChannel> visibleChannels() const;
    QList<LiveChannel> searchChannels(const QString& query) const;
    QList<LiveChannel> sortChannels(const QList<LiveChannel>& channels) const;
    void setSortMode(SortMode mode);
    QList<LiveChannel> recentChannels() const;
    QList<LiveChannel> favouriteChannels() const;
    void refreshRecents();
    void previewChannel(const LiveChannel& channel);
    QCoro::Task<> loadShortEpg(LiveChannel channel);
    QCoro::Task<> toggleFavourite(LiveChannel channel);
    QCoro::Task<> markWatched(LiveChannel channel);

    // Whether the preview reports playing; drives the watched and keep-awake rules.
    bool previewPlaying() const { return m_previewPlaying; }
    void setPreviewPlaying(bool playing);

    // The preview.
    bool hasPreviewedChannel() const { return m_previewedChannel.has_value(); }
    qint64 previewedChannelId() const { return m_previewedChannel ? m_previewedChannel->id : 0; }
    bool previewReady() const { return m_previewReady; }
    bool previewSuspended() const { return m_previewSuspended; }
    MediaPlayer* previewPlayer() const { return m_previewPlayer.get(); }
    VideoOutput* previewVideo() const;
    const std::optional<QString>& previewUrl() const { return m_previewUrl; }
    bool isOpeningFullScreen() const { return m_openingFullScreen; }
    // Throws when nobody is signed in (no provider client).
    QString previewUrlFor(const LiveChannel& channel) const;
    bool isPreviewPlaying() const;
    // The throttle: at most one switch per 400 ms; of several selections in between only the last
    // one plays, when the window ends.
    void selectPreviewChannel(const LiveChannel& channel);
    void switchPreview(const QString& url);
    QCoro::Task<> playPreviewInMpv(QString url);
    // The screen went away (suspends switching) or came back.
    Q_INVOKABLE void stopPreview();
    void resetPreview();
    void resumePreview();
    void releasePreviewPlayers();
    // Plays the channel on the player route: the running preview is handed over when it plays this
    // very channel, else stopped; when the route closes the preview is taken back or started anew.
    QCoro::Task<> openChannelFullScreen(LiveChannel channel);
    QCoro::Task<> waitMpvPreviewReady(QString url);
    void handOverPreview();
    void adoptMpvPreview(std::shared_ptr<MediaPlayer> player, VideoOutput* video, const LiveChannel& channel);

    int favouritesRevision() const { return m_favouritesRevision; }
    bool mobileDevice() const;

    // The QML side: rows of the two models. Failures end here (logged), never in QML.
    Q_INVOKABLE void selectCategoryAt(int row);
    Q_INVOKABLE void selectCategoryById(const QString& categoryId)
    {
        selectCategoryAt(m_categoryModel.rowOf(categoryId));
    }
    Q_INVOKABLE void previewChannelAt(int row);
    // A tap on a channel row: the first previews it, the next on the same row goes full screen.
    Q_INVOKABLE void activateChannelAt(int row);
    Q_INVOKABLE void openSelectedFullScreen();
    Q_INVOKABLE void toggleFavouriteOfSelected();
    Q_INVOKABLE void resumePreviewFromView();
    Q_INVOKABLE bool isFavourite(qint64 channelId) const;

    void setSearchText(const QString& text);
    int sortModeValue() const { return int(m_sortMode); }
    void setSortModeValue(int mode) { setSortMode(SortMode(mode)); }
    QVariantMap selectedChannelMap() const;
    QString errorKeyText() const { return m_errorKey.value_or(QString()); }

Q_SIGNALS:
    void selectedCategoryChanged();
    void selectedChannelChanged();
    void previewedChannelChanged();
    void epgChanged();
    void epgLoadingChanged();
    void loadingChanged();
    void errorKeyChanged();
    void sortModeChanged();
    void searchTextChanged();
    void focusChannelsRequested();
    void previewPlayingChanged();
    void previewReadyChanged();
    void categoryChannelsChanged();
    void previewVideoChanged();
    void favouritesChanged();
    void mobileDeviceChanged();

protected:
    void onReady() override;
    void onClose() override;

private:
    void setChannels(QList<LiveChannel> channels);
    void rebuildShownChannels();
    void setSelectedChannel(std::optional<LiveChannel> channel);
    void setPreviewedChannel(std::optional<LiveChannel> channel);
    void setEpg(QStringList titles);
    void setEpgLoading(bool loading);
    void cancelEpg();
    void startEpgTimer(const LiveChannel& channel);
    QCoro::Task<> loadShortEpgAfterDelay(LiveChannel channel, quint64 serial);
    void applyWatchedRule();
    QCoro::Task<> markWatchedAfterDelay(LiveChannel channel, quint64 serial);
    void subscribeOnce();
    LiveChannel catalogueChannelOr(qint64 id, const QString& name, const std::optional<QString>& icon) const;
    void updatePseudoCounts();
    void showLoadError();
    void applyKeepAwakeRule();
    void setPreviewReady(bool ready);
    void setPreviewPlayer(std::shared_ptr<MediaPlayer> player);
    void createPreviewPlayer();
    void subscribePreviewPlayer(const std::shared_ptr<MediaPlayer>& player);
    void cancelPreviewSubscriptions();
    bool canHandOver(const LiveChannel& channel, const QString& url) const;
    void takeBackPreview(const LiveChannel& channel);
    void releaseHandedOverPlayer();
    void runGuarded(const char* what, const std::function<void()>& action);

    LiveChannelIndex m_index;
    LiveCategoryListModel m_categoryModel;
    LiveChannelListModel m_channelModel;
    QList<LiveChannel> m_channels;
    std::optional<LiveCategory> m_selectedCategory;
    std::optional<LiveChannel> m_selectedChannel;
    std::optional<LiveChannel> m_previewedChannel;
    QStringList m_epg;
    bool m_epgLoading = false;
    bool m_loading = true;
    std::optional<QString> m_errorKey;
    SortMode m_sortMode = SortMode::defaultOrder;
    QString m_searchText;
    bool m_focusChannelsPending = false;
    int m_focusChannelsSerial = 0;
    double m_categoriesScrollOffset = -1.0;
    double m_channelsScrollOffset = -1.0;
    bool m_previewPlaying = false;
    // Waits run on the application clock; starting one anew or cancelling it moves its serial on,
    // and a wait that ends under an older serial does nothing.
    quint64 m_epgTimerSerial = 0;
    std::optional<HttpCancelToken> m_epgCancel;
    quint64 m_watchedTimerSerial = 0;
    QList<QMetaObject::Connection> m_subscriptions;
    QMetaObject::Connection m_keepAwakeSubscription;
    bool m_subscribed = false;
    int m_favouritesRevision = 0;

    std::shared_ptr<MediaPlayer> m_previewPlayer;
    QList<QMetaObject::Connection> m_previewSubscriptions;
    std::optional<QString> m_previewUrl;
    bool m_previewReady = false;
    bool m_previewSuspended = false;
    OneShotTimer m_switchTimer;
    std::optional<qint64> m_lastSwitchAtMs;
    bool m_openingFullScreen = false;
    // The pair lent to the player route, kept to take it back.
    std::shared_ptr<MediaPlayer> m_handedOverPlayer;
    QPointer<VideoOutput> m_handedOverVideo;
};
