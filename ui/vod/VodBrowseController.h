#pragma once

#include "ui/vod/VodCatalogIndex.h"
#include "ui/vod/VodCategoryListModel.h"
#include "ui/vod/VodCategoryRow.h"
#include "ui/vod/VodGridModel.h"
#include "ui/vod/VodItemRows.h"

#include "data/library/FavouriteEntry.h"
#include "data/library/WatchProgress.h"
#include "data/models/CatalogKind.h"
#include "data/models/VodCatalogState.h"
#include "data/parental/ClosedCategories.h"
#include "data/preferences/PreferenceEnums.h"
#include "platform/registry/Controller.h"
#include "ui/kit/SortMode.h"

#include <QHash>
#include <QPointer>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

class ClockStatusService;

// The controller of a movie or series hub: turns the catalogue of its kind and the user's library
// into the category rows with their counts, the items of the selected row (searched, rating
// filtered, sorted), the two rails of the "all" page and the actions behind a tile. It keeps the
// view memory the grid needs across rebuilds: its scroll offset, the item whose detail page was
// opened and the focus node of every shown tile. The two hubs differ only in what their variant
// sets (MoviesBrowseController, SeriesBrowseController).
class VodBrowseController : public Controller {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the movie and series routes")
    Q_PROPERTY(VodCategoryListModel* categories READ categoryModel CONSTANT)
    Q_PROPERTY(VodGridModel* gridItems READ gridModel CONSTANT)
    Q_PROPERTY(VodGridModel* recentlyAddedRail READ recentRailModel CONSTANT)
    Q_PROPERTY(VodGridModel* topRatedRail READ topRailModel CONSTANT)
    Q_PROPERTY(ClockStatusService* clock READ clock CONSTANT)
    Q_PROPERTY(bool seriesHub READ isSeriesHub CONSTANT)
    Q_PROPERTY(bool loading READ loading NOTIFY loadingChanged)
    Q_PROPERTY(bool refreshing READ refreshing NOTIFY refreshingChanged)
    Q_PROPERTY(QString errorKey READ errorKeyText NOTIFY errorKeyChanged)
    Q_PROPERTY(bool hasItems READ hasItems NOTIFY itemsChanged)
    Q_PROPERTY(QString selectedCategoryId READ selectedCategoryId NOTIFY selectedCategoryChanged)
    Q_PROPERTY(QString searchText READ searchText NOTIFY searchTextChanged)
    Q_PROPERTY(bool searching READ searching NOTIFY searchTextChanged)
    Q_PROPERTY(bool showsRails READ showsRails NOTIFY showsRailsChanged)
    Q_PROPERTY(bool inContinueWatching READ inContinueWatching NOTIFY selectedCategoryChanged)
    Q_PROPERTY(bool inFavouriteEpisodes READ inFavouriteEpisodes NOTIFY selectedCategoryChanged)
    Q_PROPERTY(bool gridFavouriteToggle READ gridFavouriteToggle NOTIFY selectedCategoryChanged)
    Q_PROPERTY(bool railFavouriteToggle READ railFavouriteToggle CONSTANT)
    Q_PROPERTY(QString emptyMessageKey READ emptyMessageKey NOTIFY emptyMessageKeyChanged)
    Q_PROPERTY(int sortMode READ sortModeValue NOTIFY sortModeChanged)
    Q_PROPERTY(int minRating READ minRatingValue NOTIFY minRatingChanged)
    Q_PROPERTY(bool mobileDevice READ mobileDevice NOTIFY mobileDeviceChanged)
    Q_PROPERTY(double gridScrollOffset MEMBER m_gridScrollOffset)
public:
    struct Variant {
        VodKind vodKind;
        MediaKind mediaKind;
        CatalogKind catalogKind;
        QString detailRoute;
        QString allLabelKey;
    };

    // Catalogues up to this size are indexed at once: the trip to a worker would cost more.
    static constexpr qsizetype kIndexAtOnceUpTo = 2000;

    explicit VodBrowseController(Variant variant, QObject* parent = nullptr);

    VodCategoryListModel* categoryModel() { return &m_categoryModel; }
    VodGridModel* gridModel() { return &m_gridModel; }
    VodGridModel* recentRailModel() { return &m_recentRail; }
    VodGridModel* topRailModel() { return &m_topRail; }
    ClockStatusService* clock() const;
    bool isSeriesHub() const { return m_variant.vodKind == VodKind::series; }
    MediaKind mediaKind() const { return m_variant.mediaKind; }

    // Also while the first catalogue is being indexed: until then there is nothing to list.
    bool loading() const { return m_loading || !m_closed.known() || (m_indexPending && !hasItems()); }
    // A catalogue of new items is being indexed on a worker; the items shown so far stay.
    bool indexing() const { return m_indexPending; }
    bool refreshing() const { return m_refreshing; }
    const std::optional<QString>& errorKey() const { return m_errorKey; }
    QString errorKeyText() const { return m_errorKey.value_or(QString()); }
    const QList<VodItem>& items() const { return m_index->items(); }
    bool hasItems() const { return m_index->size() > 0; }
    const QList<VodCategoryRow>& categories() const { return m_categoryModel.rows(); }
    const VodCategoryRow& selectedCategory() const { return m_selected; }
    QString selectedCategoryId() const { return m_selected.category.id; }
    const QString& searchText() const { return m_searchText; }
    bool searching() const { return !m_searchText.trimmed().isEmpty(); }
    SortMode sortMode() const { return m_sortMode; }
    int sortModeValue() const { return int(m_sortMode); }
    RatingFilter minRating() const;
    int minRatingValue() const { return int(minRating()); }
    bool mobileDevice() const;

    // The catalogue state of the kind becomes the items, the rows and the selection. A large
    // catalogue of new items is indexed on a worker first; a newer state wins over one still
    // being indexed.
    void applyCatalogState(const VodCatalogState& state);
    // The folder rows, the favourite episodes (series hub) and the folder manager's row.
    QList<VodCategoryRow> folderCategories() const;
    void refreshFolderCategories();
    // A tap on a row or a rail's "view all". A provider row passes the parental gate first.
    QCoro::Task<> selectCategory(VodCategoryRow row);
    // What a choice does once it is allowed: the search is cleared, the grid asked to focus its
    // first tile and the row selected.
    void showCategory(VodCategoryRow row);
    void setSearch(const QString& text);
    void setSort(SortMode mode);
    QCoro::Task<> setMinRating(RatingFilter filter);
    QCoro::Task<> refresh();
    // Reads which provider categories stay out of the shared lists (locked, not opened this run).
    QCoro::Task<> refreshLocks();
    // The creation hook's work: the current catalogue, the watchers and the load of the kind.
    void start();

    // What the grid shows.
    VodItemRows visibleRows();
    QList<VodItem> visibleItems() { return visibleRows().toList(); }
    VodItemRows itemsOfSelectedCategory();
    QList<VodItem> sortItems(QList<VodItem> items) const;
    QList<VodItem> favouriteItems(const std::optional<QString>& folderId) const;
    QList<VodItem> continueWatchingItems();
    QList<VodItem> favouriteEpisodeItems();
    QList<WatchProgress> continueEntries() const;
    QList<FavouriteEntry> favouriteEpisodeEntries() const;
    int favouriteCount() const;
    QList<VodItem> recentlyAddedRail() const { return m_recentRail.rows().toList(); }
    QList<VodItem> topRatedRail() const { return m_topRail.rows().toList(); }
    bool showsRails() const;
    bool inContinueWatching() const;
    bool inFavouriteEpisodes() const;
    std::optional<QString> selectedFolderId() const;
    bool gridFavouriteToggle() const { return !isSeriesHub() || inFavouriteEpisodes(); }
    bool railFavouriteToggle() const { return !isSeriesHub(); }
    QString emptyMessageKey() const;

    // Per tile.
    bool isNew(const VodItem& item) const;
    bool isFavourite(const VodItem& item) const;
    std::optional<double> progressOf(const VodItem& item) const;
    static std::optional<QString> formatRating(const VodItem& item);
    void openItem(const VodItem& item);
    QCoro::Task<> toggleFavourite(VodItem item);
    void playFavouriteEpisode(const FavouriteEntry& entry);
    void resumeProgress(const WatchProgress& progress);

    // View memory.
    std::optional<qint64> rememberedItemId() const { return m_rememberedItemId; }
    bool focusGridPending() const { return m_focusGridPending; }
    void clearFocusGridPending() { m_focusGridPending = false; }
    int focusGridSerial() const { return m_focusGridSerial; }
    double gridScrollOffset() const { return m_gridScrollOffset; }
    Q_INVOKABLE void registerItemFocusNode(qint64 id, QQuickItem* node);
    Q_INVOKABLE void unregisterItemFocusNode(qint64 id, QQuickItem* node);
    Q_INVOKABLE void focusItem(qint64 id);
    Q_INVOKABLE void focusRememberedItem();
    // The row of the selected category while the list shows it; the focus goes there when the
    // grid loses its last tile under it.
    Q_INVOKABLE void registerSelectedRowNode(QQuickItem* node) { m_selectedRowNode = node; }

    // The QML side. Failures end here (logged), never in QML.
    Q_INVOKABLE void selectCategoryAt(int row);
    Q_INVOKABLE void selectPseudoCategory(const QString& id);
    Q_INVOKABLE void setSearchText(const QString& text) { setSearch(text); }
    Q_INVOKABLE void setSortModeValue(int mode) { setSort(SortMode(mode)); }
    Q_INVOKABLE void setMinRatingValue(int filter);
    Q_INVOKABLE void refreshCatalogue();
    Q_INVOKABLE void openItemAt(VodGridModel* list, int row);
    Q_INVOKABLE void toggleFavouriteAt(VodGridModel* list, int row);

Q_SIGNALS:
    void loadingChanged();
    void refreshingChanged();
    void errorKeyChanged();
    void itemsChanged();
    void selectedCategoryChanged();
    void searchTextChanged();
    void showsRailsChanged();
    void sortModeChanged();
    void minRatingChanged();
    void mobileDeviceChanged();
    void emptyMessageKeyChanged();
    // The grid's list was replaced: the grid acts on its focus memory.
    void gridRebuilt();

protected:
    void onInit() override;
    void onClose() override;

private:
    void subscribe();
    void showLoadError();
    void setLoading(bool loading);
    void setIndexPending(bool pending);
    void notifyLoading();
    void applyLocks();
    void applyHiddenCategories();
    // The category rows from the catalogue's categories, the folders and the counts of now.
    void rebuildCategoryRows();
    qint64 listedItemCount() const;
    // A catalogue item of a category that is closed now; items the catalogue lacks never are.
    bool isClosedItem(qint64 id) const;
    QCoro::Task<> applyWhenIndexed(VodCatalogState state, quint64 serial);
    void setIndex(std::shared_ptr<const VodCatalogIndex> index);
    void applyIndexed(const VodCatalogState& state);
    // The items whose lower-cased title holds the query, in provider order. Typing one more
    // letter searches among the matches of the text before it.
    const std::vector<qint32>& searchMatches(const QString& query);
    void setRefreshing(bool refreshing);
    void setErrorKey(std::optional<QString> key);
    // Selects the row and lists its items in the grid.
    void setSelected(VodCategoryRow row);
    void rebuildGrid();
    void rebuildRails();
    void updateLiveCounts();
    void onFavouritesChanged();
    void onProgressChanged();
    bool selectionFollowsLibrary() const;
    bool showsFavouriteEpisodes() const;
    bool isBlocked(qint32 position, const std::vector<char>& blocked) const;
    std::vector<char> blockedCategoryNumbers() const;
    VodItemRows catalogueRows(SortMode order, const std::function<bool(qint32)>& keep) const;
    QList<VodItem> ownItemsPassingFilter(QList<VodItem> items, double minimum) const;
    VodItemRows visibleRows(double minimum);
    VodItemRows itemsOfSelectedCategory(double minimum);
    std::optional<qint64> focusedGridItem() const;
    void keepGridFocusOn(qint64 id);
    void keepGridFocus(qint64 id, qsizetype formerRow);
    const VodItem* rowItem(VodGridModel* list, int row) const;
    void runGuarded(const char* what, const std::function<void()>& action);

    Variant m_variant;
    std::shared_ptr<const VodCatalogIndex> m_index;
    // The newest catalogue state whose items are being indexed, and the number of its build.
    VodCatalogState m_pendingState;
    bool m_indexPending = false;
    quint64 m_catalogueSerial = 0;
    struct SearchMatches {
        std::shared_ptr<const VodCatalogIndex> index;
        QString query;
        std::vector<qint32> positions;
    };
    SearchMatches m_searchMatches;
    VodCategoryListModel m_categoryModel;
    VodGridModel m_gridModel;
    VodGridModel m_recentRail;
    VodGridModel m_topRail;
    VodCategoryRow m_selected;
    QString m_searchText;
    bool m_loading = true;
    bool m_shownLoading = true;
    SortMode m_sortMode = SortMode::latest;
    bool m_refreshing = false;
    std::optional<QString> m_errorKey;
    QHash<qint64, WatchProgress> m_progressById;
    QHash<qint64, FavouriteEntry> m_favouriteEpisodeById;
    double m_gridScrollOffset = -1.0;
    std::optional<qint64> m_rememberedItemId;
    QHash<qint64, QPointer<QQuickItem>> m_itemFocusNodes;
    QPointer<QQuickItem> m_selectedRowNode;
    bool m_focusGridPending = false;
    int m_focusGridSerial = 0;
    bool m_showsRails = true;
    // The grid is empty because the rating filter hides every item of its list.
    bool m_filterHidesAll = false;
    QString m_shownEmptyMessageKey;
    // The provider categories whose items stay out of every list but their own.
    ClosedCategories m_closed;
    // The categories of the catalogue state the rows were built from.
    QList<VodCategory> m_catalogueCategories;
    QList<QMetaObject::Connection> m_subscriptions;
};
