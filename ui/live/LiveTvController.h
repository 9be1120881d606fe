#pragma once

#include "ui/live/LiveCategoryListModel.h"
#include "ui/live/LiveChannelIndex.h"
#include "ui/live/LiveChannelIndexCache.h"
#include "ui/live/LiveChannelListModel.h"
#include "ui/live/LivePreview.h"

#include "data/models/LiveCatalogState.h"
#include "data/parental/ClosedCategories.h"
#include "platform/http/HttpCancelToken.h"
#include "platform/registry/Controller.h"
#include "ui/kit/SortMode.h"

#include <QStringList>
#include <QtQml/qqmlregistration.h>

#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

// The live TV screen's controller: turns the live catalogue into the category list with its counts,
// the sorted or searched channel list of the selected category, the selected channel and its
// programme now and next; keeps favourites and recently watched channels in step with the library
// and puts the parental gate before every provider category. The preview of the selected channel
// is its own part, which this controller owns and drives.
class LiveTvController : public Controller {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the live TV route")
    Q_PROPERTY(LiveCategoryListModel* categories READ categoryModel CONSTANT)
    Q_PROPERTY(LiveChannelListModel* channels READ channelModel CONSTANT)
    Q_PROPERTY(LivePreview* preview READ preview CONSTANT)
    Q_PROPERTY(QString selectedCategoryId READ selectedCategoryId NOTIFY selectedCategoryChanged)
    Q_PROPERTY(bool hasSelectedCategory READ hasSelectedCategory NOTIFY selectedCategoryChanged)
    Q_PROPERTY(QVariantMap selectedChannel READ selectedChannelMap NOTIFY selectedChannelChanged)
    Q_PROPERTY(bool selectedChannelFavourite READ selectedChannelFavourite NOTIFY selectedChannelFavouriteChanged)
    Q_PROPERTY(QStringList epg READ epgTitles NOTIFY epgChanged)
    Q_PROPERTY(bool epgLoading READ epgLoading NOTIFY epgLoadingChanged)
    Q_PROPERTY(bool loading READ loading NOTIFY loadingChanged)
    Q_PROPERTY(QString errorKey READ errorKeyText NOTIFY errorKeyChanged)
    Q_PROPERTY(int sortMode READ sortModeValue WRITE setSortModeValue NOTIFY sortModeChanged)
    Q_PROPERTY(QString searchText READ searchText WRITE setSearchText NOTIFY searchTextChanged)
    Q_PROPERTY(double categoriesScrollOffset MEMBER m_categoriesScrollOffset)
    Q_PROPERTY(double channelsScrollOffset MEMBER m_channelsScrollOffset)
    Q_PROPERTY(int categoryChannelCount READ categoryChannelCount NOTIFY categoryChannelsChanged)
    Q_PROPERTY(bool mobileDevice READ mobileDevice NOTIFY mobileDeviceChanged)
public:
    explicit LiveTvController(QObject* parent = nullptr);

    LiveCategoryListModel* categoryModel() { return &m_categoryModel; }
    LiveChannelListModel* channelModel() { return &m_channelModel; }
    LivePreview* preview() { return &m_preview; }

    const QHash<QString, int>& categoryCounts() const { return m_index->categoryCounts(); }
    const QList<LiveChannel>& channels() const { return m_channels; }
    // The selected category's channels, before any search.
    int categoryChannelCount() const { return int(m_channels.size()); }
    const std::optional<LiveCategory>& selectedCategory() const { return m_selectedCategory; }
    bool hasSelectedCategory() const { return m_selectedCategory.has_value(); }
    QString selectedCategoryId() const { return m_selectedCategory ? m_selectedCategory->id : QString(); }
    const std::optional<LiveChannel>& selectedChannel() const { return m_selectedChannel; }
    QVariantMap selectedChannelMap() const;
    bool selectedChannelFavourite() const { return m_selectedChannel && isFavourite(m_selectedChannel->id); }
    bool isFavourite(qint64 channelId) const;
    const QStringList& epgTitles() const { return m_epg; }
    bool epgLoading() const { return m_epgLoading; }
    bool loading() const { return m_loading; }
    const std::optional<QString>& errorKey() const { return m_errorKey; }
    QString errorKeyText() const { return m_errorKey.value_or(QString()); }
    int sortModeValue() const { return int(m_sortMode); }
    void setSortModeValue(int mode) { setSortMode(SortMode(mode)); }
    const QString& searchText() const { return m_searchText; }
    void setSearchText(const QString& text);
    bool mobileDevice() const;
    bool isOpeningFullScreen() const { return m_openingFullScreen; }

    QCoro::Task<> startLoading();
    void applyCatalogState(const LiveCatalogState& state);
    QCoro::Task<> selectCategory(LiveCategory category, bool byUser = false);
    void showCategory(const LiveCategory& category);
    void setSortMode(SortMode mode);
    // Selects the channel and previews it (throttled); its programme guide follows after a delay.
    void previewChannel(const LiveChannel& channel);
    QCoro::Task<> loadShortEpg(LiveChannel channel);
    QCoro::Task<> toggleFavourite(LiveChannel channel);
    // Plays the channel on the player route, the running preview handed over when it plays this
    // very channel; when the route closes the preview plays on or starts anew.
    QCoro::Task<> openChannelFullScreen(LiveChannel channel);

    // The QML side. Failures end here (logged), never in QML.
    Q_INVOKABLE void selectCategoryById(const QString& categoryId);
    // A tap on a channel row: the first previews it, the next on the same row goes full screen.
    Q_INVOKABLE void activateChannelAt(int row);
    Q_INVOKABLE void openSelectedFullScreen();
    Q_INVOKABLE void toggleFavouriteOfSelected();
    // The screen came back (previews the selected channel anew) or went away (suspends switching).
    Q_INVOKABLE void resumePreviewFromView();
    Q_INVOKABLE void stopPreview();

Q_SIGNALS:
    void selectedCategoryChanged();
    void selectedChannelChanged();
    void selectedChannelFavouriteChanged();
    void epgChanged();
    void epgLoadingChanged();
    void loadingChanged();
    void errorKeyChanged();
    void sortModeChanged();
    void searchTextChanged();
    // A category chosen by the user has been shown: the view moves the focus to its first channel.
    void channelsFocusRequested();
    void categoryChannelsChanged();
    void mobileDeviceChanged();

protected:
    // With the catalogue in memory and its index kept, the lists are ready before the page's first
    // frame.
    void onInit() override;
    void onReady() override;
    void onClose() override;

private:
    static constexpr std::chrono::milliseconds kEpgDelay{350};
    static constexpr std::chrono::seconds kWatchedAfter{8};

    void subscribeOnce();
    // Starts reading the locked categories once and follows their changes and the hidden set's.
    void watchCategoryRules();
    void applyLocks();
    void applyHiddenCategories();
    // The category pane from the catalogue's categories, the hidden set and the locks of now.
    void rebuildCategoryList();
    // A channel of a category locked now; the catalogue's record decides for a kept record.
    bool isChannelClosed(const LiveChannel& channel) const;
    QList<LiveChannel> withoutClosed(QList<LiveChannel> channels) const;
    void showLoadError();
    void setLoading(bool loading);
    void updateLoading();
    LiveChannelIndexCache& indexCache();
    // The state's lists and the hidden categories are those shown already: nothing would change.
    bool isApplied(const LiveCatalogState& state, const QSet<QString>& hidden) const;
    QCoro::Task<> applyWhenIndexed(LiveCatalogState state, quint64 serial);
    void applyIndexed(const LiveCatalogState& state, QSet<QString> hidden, LiveChannelIndexCache::IndexPtr index);
    void updatePseudoCounts();
    void refreshFavourites();
    void setChannels(QList<LiveChannel> channels);
    void rebuildShownChannels();
    QList<LiveChannel> visibleChannels() const;
    QList<LiveChannel> searchChannels(const QString& query) const;
    QList<LiveChannel> recentChannels() const;
    QList<LiveChannel> favouriteChannels() const;
    LiveChannel catalogueChannelOr(qint64 id, const QString& name, const std::optional<QString>& icon) const;
    void refreshRecents();
    void setSelectedChannel(std::optional<LiveChannel> channel);
    void setEpg(QStringList titles);
    void setEpgLoading(bool loading);
    void cancelEpg();
    void startEpgTimer(const LiveChannel& channel);
    QCoro::Task<> loadShortEpgAfterDelay(LiveChannel channel, quint64 serial);
    QCoro::Task<> markWatched(LiveChannel channel);
    void applyWatchedRule();
    QCoro::Task<> markWatchedAfterDelay(LiveChannel channel, quint64 serial);
    void selectCategoryAt(int row);
    void runGuarded(const char* what, const std::function<void()>& action);

    LiveChannelIndexCache::IndexPtr m_index = std::make_shared<const LiveChannelIndex>();
    // Used when no shared cache is registered (a controller on its own).
    LiveChannelIndexCache* m_ownIndexCache = nullptr;
    // Counts the catalogue states applied; an index that arrives for an older one is dropped.
    quint64 m_catalogueSerial = 0;
    bool m_indexPending = false;
    bool m_firstLoad = true;
    QList<LiveChannel> m_appliedChannels;
    QList<LiveCategory> m_appliedCategories;
    QSet<QString> m_appliedHidden;
    // The provider categories whose channels stay out of every list but their own.
    ClosedCategories m_closed;
    bool m_rulesWatched = false;
    LiveCategoryListModel m_categoryModel;
    LiveChannelListModel m_channelModel;
    LivePreview m_preview;
    QList<LiveChannel> m_channels;
    std::optional<LiveCategory> m_selectedCategory;
    std::optional<LiveChannel> m_selectedChannel;
    QStringList m_epg;
    bool m_epgLoading = false;
    bool m_loading = true;
    std::optional<QString> m_errorKey;
    SortMode m_sortMode = SortMode::defaultOrder;
    QString m_searchText;
    double m_categoriesScrollOffset = -1.0;
    double m_channelsScrollOffset = -1.0;
    // Waits run on the application clock; starting one anew or cancelling it moves its serial on,
    // and a wait that ends under an older serial does nothing.
    quint64 m_epgTimerSerial = 0;
    std::optional<HttpCancelToken> m_epgCancel;
    quint64 m_watchedTimerSerial = 0;
    QList<QMetaObject::Connection> m_subscriptions;
    bool m_subscribed = false;
    bool m_openingFullScreen = false;
};
