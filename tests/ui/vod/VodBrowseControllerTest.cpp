#include "ui/settings/ParentalControlsController.h"
#include "ui/vod/FolderScreenArgs.h"
#include "ui/vod/MoviesBrowseController.h"
#include "ui/vod/SeriesBrowseController.h"
#include "ui/vod/VodGridRules.h"
#include "ui/vod/VodPseudoCategories.h"

#include "VodTestWorld.h"
#include "data/play/PlayRequest.h"

#include <QCoreApplication>
#include <QSemaphore>
#include <QThreadPool>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <utility>

using namespace VodPseudoCategories;

namespace {

constexpr qint64 kNowSeconds = 1'700'000'000;
constexpr qint64 kDaySeconds = 86'400;

VodItem item(qint64 id, const char* title, std::optional<double> rating, qint64 added,
             std::optional<QString> category, VodKind kind = VodKind::movie)
{
    VodItem result;
    result.kind = kind;
    result.id = id;
    result.title = QString::fromUtf8(title);
    result.rating10 = rating;
    result.added = added;
    result.categoryId = std::move(category);
    result.posterUrl = QStringLiteral("http://img.test/%1.jpg").arg(id);
    return result;
}

VodCategory category(const char* id, const char* name)
{
    return VodCategory{QString::fromUtf8(id), QString::fromUtf8(name), 0};
}

// Equal added dates (2 and 4) and equal ratings (1 and 5; 2 and 6) show the order among ties; "__x"
// is a provider id that looks like one of the hub's own.
VodCatalogState catalogue(VodKind kind = VodKind::movie)
{
    VodCatalogState state;
    state.status = CatalogStatus::ready;
    state.items = {item(1, "The Alpha", 7.0, 100, "1", kind), item(2, "beta story", std::nullopt, 300, "1", kind),
                   item(3, "Gamma", 6.0, 200, "2", kind),     item(4, "delta", 8.5, 300, "2", kind),
                   item(5, "Epsilon", 7.0, 50, "3", kind),    item(6, "Zeta alpha", 0.0, 0, "__x", kind),
                   item(7, "Eta", 9.96, 400, "5", kind),      item(8, "Theta", 5.9, 150, std::nullopt, kind)};
    state.categories = {category("1", "Action"), category("2", "Drama"),      category("3", ""),
                        category("__x", "Odd"),  category("5", "Late night"), category("9", "Nothing yet")};
    return state;
}

QList<qint64> ids(const QList<VodItem>& items)
{
    QList<qint64> result;
    for (const VodItem& listed : items)
        result.append(listed.id);
    return result;
}

QList<std::pair<QString, qint64>> rowsOf(const VodBrowseController& controller)
{
    QList<std::pair<QString, qint64>> result;
    for (const VodCategoryRow& row : controller.categories())
        result.append({row.category.id, row.category.count});
    return result;
}

VodCategoryRow providerRow(const char* id)
{
    return VodCategoryRow{category(id, "x"), true};
}

VodCategoryRow pseudo(const QString& id)
{
    return VodCategoryRow{VodCategory{id, {}, 0}, false};
}

FavouriteEntry favourite(MediaKind kind, qint64 id, const char* title, qint64 updatedAt)
{
    FavouriteEntry entry;
    entry.kind = kind;
    entry.id = id;
    entry.title = QString::fromUtf8(title);
    entry.updatedAt = updatedAt;
    return entry;
}

WatchProgress progress(MediaKind kind, qint64 id, const char* title, qint64 positionMs, qint64 updatedAt)
{
    WatchProgress entry;
    entry.kind = kind;
    entry.id = id;
    entry.title = QString::fromUtf8(title);
    entry.playableId = id * 100;
    entry.containerExtension = QStringLiteral("mkv");
    entry.positionMs = positionMs;
    entry.durationMs = 100'000;
    entry.updatedAt = updatedAt;
    return entry;
}

// A hub over handmade catalogue states: the real library, preferences, parental service and
// navigator, no catalogue service.
template <typename Hub> class HubTest : public ::testing::Test {
protected:
    HubTest() { m_hub.start(); }

    void show(const VodCatalogState& state)
    {
        m_hub.applyCatalogState(state);
        ASSERT_TRUE(TestSupport::waitUntil([this] { return !m_hub.loading(); }));
    }
    void select(VodCategoryRow row) { TestSupport::run(m_hub.selectCategory(std::move(row))); }
    QList<qint64> visible() { return ids(m_hub.visibleItems()); }
    void lock(const QString& key)
    {
        TestSupport::run(m_world.parental->setPin(QStringLiteral("1234")));
        TestSupport::run(m_world.parental->setLockedKeys({key}));
        TestSupport::run(m_hub.refreshLocks());
    }
    // The count the category panel shows on the row; -1 when the row is not listed.
    int shownCount(const VodCategoryRow& row)
    {
        const QList<VodCategoryRow>& rows = m_hub.categories();
        for (int i = 0; i < rows.size(); ++i) {
            if (rows[i].provider == row.provider && rows[i].category.id == row.category.id)
                return m_hub.categoryModel()
                    ->data(m_hub.categoryModel()->index(i), VodCategoryListModel::CountRole)
                    .toInt();
        }
        return -1;
    }
    // A row of the hub's own by its id, or the first folder row for "folder".
    VodCategoryRow hubRow(const QString& id)
    {
        if (id != QLatin1String("folder"))
            return pseudo(id);
        for (const VodCategoryRow& row : m_hub.categories()) {
            if (isFolderId(row.category.id))
                return row;
        }
        return pseudo(id);
    }
    struct LockedListCase {
        QString list;      // a hub row's id, or "folder" for the first folder
        qint64 lockedItem; // the id of the listed item of the locked category
        int countWhileLocked;
        int countOnceOpened;
    };
    // Each list leaves the item out while its category is locked and counts what it lists; once
    // the PIN opened the category the item is back in all of them.
    void expectLists(const QList<LockedListCase>& cases, bool opened)
    {
        for (const LockedListCase& c : cases) {
            SCOPED_TRACE(c.list.toStdString() + (opened ? " once opened" : " while locked"));
            const VodCategoryRow row = hubRow(c.list);
            select(row);
            EXPECT_EQ(visible().contains(c.lockedItem), opened);
            const int count = opened ? c.countOnceOpened : c.countWhileLocked;
            EXPECT_EQ(shownCount(row), count);
            EXPECT_EQ(visible().size(), count) << "the count is what the list shows";
        }
    }
    void openWithThePin(const char* categoryId)
    {
        m_world.pin.typed = QStringLiteral("1234");
        select(providerRow(categoryId));
        ASSERT_EQ(m_hub.selectedCategory().category.id, QString::fromLatin1(categoryId));
    }

    // The request the player route was opened with. The first play of a run opens the media library
    // before the route.
    std::optional<PlayRequest> played() const
    {
        if (!TestSupport::waitUntil([this] { return m_world.navigator.currentRoute() == RouteNames::kPlayer; }))
            return std::nullopt;
        return m_world.navigator.arguments().template value<PlayRequest>();
    }

    VodTestWorld m_world{false};
    Hub m_hub;
};

using MovieHubTest = HubTest<MoviesBrowseController>;
using SeriesHubTest = HubTest<SeriesBrowseController>;

TEST_F(MovieHubTest, RowsCarryTheirCountsAndSkipNamelessAndHiddenCategories)
{
    TestSupport::run(m_world.store->setHiddenCategoryKeys({QStringLiteral("movie:2")}));
    show(catalogue());
    EXPECT_EQ(rowsOf(m_hub), (QList<std::pair<QString, qint64>>{{kAllId, 8},
                                                                {kFavouritesId, 0},
                                                                {kManageFoldersId, 0},
                                                                {kContinueId, 0},
                                                                {kRecentId, 0},
                                                                {kTopId, 0},
                                                                {"1", 2},
                                                                {"__x", 1},
                                                                {"5", 1},
                                                                {"9", 0}}));
    // Items of the nameless and the hidden category stay in the shared lists.
    select(pseudo(kRecentId));
    EXPECT_TRUE(visible().contains(3));
    EXPECT_TRUE(visible().contains(5));
    EXPECT_EQ(m_hub.selectedCategory().category.id, kRecentId);
}

TEST_F(SeriesHubTest, ACatalogueWithoutCategoriesGivesTheHubRowsOnly)
{
    VodCatalogState state = catalogue(VodKind::series);
    state.categories.clear();
    TestSupport::run(m_world.library->createFolder(MediaKind::series, QStringLiteral("Weekend")));
    show(state);
    QStringList rows;
    for (const VodCategoryRow& row : m_hub.categories())
        rows.append(row.category.id.startsWith(kFolderPrefix) ? QStringLiteral("folder") : row.category.id);
    EXPECT_EQ(rows, (QStringList{kAllId, kFavouritesId, "folder", kFavouriteEpisodesId, kManageFoldersId,
                                 kContinueId, kRecentId, kTopId}));
    EXPECT_EQ(m_hub.categories()[2].category.name, "Weekend");
    EXPECT_EQ(m_hub.categories()[3].category.name, "Favourite episodes");
}

struct SortCase {
    const char* name;
    SortMode mode;
    QList<qint64> order;
};

void PrintTo(const SortCase& sort, std::ostream* os)
{
    *os << sort.name;
}

class MovieSortTest : public MovieHubTest, public ::testing::WithParamInterface<SortCase> {};

// Ties keep provider order: 2 before 4 (added 300), 1 before 5 and 2 before 6 (equal ratings).
TEST_P(MovieSortTest, AllItemsFollowTheSortModeAndTopRatedIgnoresIt)
{
    show(catalogue());
    m_hub.setSort(GetParam().mode);
    select(pseudo(kRecentId));
    EXPECT_EQ(visible(), GetParam().order);
    select(pseudo(kTopId));
    EXPECT_EQ(visible(), (QList<qint64>{7, 4, 1, 5, 3, 8, 2, 6}));
}

INSTANTIATE_TEST_SUITE_P(
    Modes, MovieSortTest,
    ::testing::Values(SortCase{"defaultOrder", SortMode::defaultOrder, {1, 2, 3, 4, 5, 6, 7, 8}},
                      SortCase{"latest", SortMode::latest, {7, 2, 4, 3, 8, 1, 5, 6}},
                      SortCase{"oldest", SortMode::oldest, {6, 5, 1, 8, 3, 2, 4, 7}},
                      SortCase{"az", SortMode::az, {2, 4, 5, 7, 3, 1, 8, 6}},
                      SortCase{"za", SortMode::za, {6, 8, 1, 3, 7, 5, 4, 2}},
                      SortCase{"highestRating", SortMode::highestRating, {7, 4, 1, 5, 3, 8, 2, 6}}));

struct RatingCase {
    RatingFilter filter;
    QList<qint64> kept;
};

class MovieRatingTest : public MovieHubTest, public ::testing::WithParamInterface<RatingCase> {};

// Exactly 6.0 passes r6, 7.0 passes r7; no rating and a rating of 0 count as 0.
TEST_P(MovieRatingTest, TheFilterKeepsItemsRatedAtLeastItsMinimum)
{
    show(catalogue());
    m_hub.setSort(SortMode::defaultOrder);
    TestSupport::run(m_hub.setMinRating(GetParam().filter));
    select(pseudo(kAllId));
    EXPECT_EQ(visible(), GetParam().kept);
    // The rails ignore the filter.
    EXPECT_EQ(m_hub.topRatedRail().size(), 8);
}

INSTANTIATE_TEST_SUITE_P(Filters, MovieRatingTest,
                         ::testing::Values(RatingCase{RatingFilter::off, {1, 2, 3, 4, 5, 6, 7, 8}},
                                           RatingCase{RatingFilter::r6, {1, 3, 4, 5, 7}},
                                           RatingCase{RatingFilter::r7, {1, 4, 5, 7}},
                                           RatingCase{RatingFilter::r8, {4, 7}}));

TEST_F(MovieHubTest, SearchCoversEveryCategoryAndAChoiceClearsIt)
{
    show(catalogue());
    select(providerRow("2"));
    EXPECT_EQ(visible(), (QList<qint64>{4, 3}));
    m_hub.setSearch(QStringLiteral("  ALPHA "));
    EXPECT_EQ(visible(), (QList<qint64>{1, 6}));
    EXPECT_FALSE(m_hub.showsRails());
    select(providerRow("1"));
    EXPECT_EQ(m_hub.searchText(), "");
    EXPECT_EQ(visible(), (QList<qint64>{2, 1}));

    // With "all" selected a search shows the grid; clearing it brings the rails back.
    select(pseudo(kAllId));
    EXPECT_TRUE(m_hub.showsRails());
    m_hub.setSearch(QStringLiteral("eta"));
    EXPECT_FALSE(m_hub.showsRails());
    EXPECT_EQ(visible(), (QList<qint64>{7, 2, 8, 6}));
    m_hub.setSearch(QStringLiteral("   "));
    EXPECT_TRUE(m_hub.showsRails());
}

TEST_F(MovieHubTest, ARefreshWithoutTheSelectedCategoryFallsBackToAll)
{
    show(catalogue());
    select(providerRow("2"));
    VodCatalogState refreshed = catalogue();
    refreshed.categories.removeAt(1);
    show(refreshed);
    EXPECT_EQ(m_hub.selectedCategory().category.id, kAllId);

    // A state without items keeps the lists and shows the error only when there is nothing.
    VodCatalogState failed;
    failed.status = CatalogStatus::error;
    m_hub.applyCatalogState(failed);
    EXPECT_EQ(m_hub.errorKey(), QStringLiteral("vod.load_error"));
    EXPECT_EQ(m_hub.items().size(), 8);
}

TEST_F(MovieHubTest, RailsHoldTwentyItemsWhateverTheSortAndFilter)
{
    VodCatalogState state;
    state.status = CatalogStatus::ready;
    for (int id = 1; id <= 25; ++id)
        state.items.append(item(id, "Plain", std::nullopt, 0, std::nullopt));
    show(state);
    m_hub.setSort(SortMode::za);
    TestSupport::run(m_hub.setMinRating(RatingFilter::r8));
    EXPECT_EQ(m_hub.recentlyAddedRail().size(), 20);
    EXPECT_EQ(m_hub.topRatedRail().size(), 20);
    EXPECT_EQ(m_hub.recentlyAddedRail().first().id, 1);
}

TEST_F(MovieHubTest, ContinueWatchingKeepsItsOrderAndResumesWithoutASearch)
{
    show(catalogue());
    TestSupport::run(m_world.library->saveProgress(progress(MediaKind::movie, 3, "Gamma", 40'000, 1)));
    m_world.clock.advance(std::chrono::seconds(1));
    TestSupport::run(m_world.library->saveProgress(progress(MediaKind::movie, 99, "Gone", 20'000, 2)));
    m_world.clock.advance(std::chrono::seconds(1));
    TestSupport::run(m_world.library->saveProgress(progress(MediaKind::series, 4, "A series", 20'000, 3)));
    m_hub.setSort(SortMode::az);
    TestSupport::run(m_hub.setMinRating(RatingFilter::r8));
    select(pseudo(kContinueId));
    const QList<VodItem> shown = m_hub.visibleItems();
    // The saved time is the library's own stamp: the later save comes first.
    EXPECT_EQ(ids(shown), (QList<qint64>{99, 3}));
    EXPECT_EQ(shown[0].title, "Gone");
    EXPECT_EQ(shown[1].posterUrl, QStringLiteral("http://img.test/3.jpg"));
    EXPECT_FALSE(shown[1].subtitle);
    EXPECT_NEAR(*m_hub.progressOf(shown[1]), 0.4, 1e-9);

    m_hub.openItem(shown[1]);
    ASSERT_TRUE(played());
    EXPECT_TRUE(played()->url.endsWith(QStringLiteral("/movie/user/pass/300.mkv")));
    EXPECT_EQ(played()->item->playableId, 300);
    m_world.navigator.back();

    // A search lists sorted, filtered results, and a tap opens the detail page.
    m_hub.setSearch(QStringLiteral("delta"));
    EXPECT_EQ(visible(), (QList<qint64>{4}));
    EXPECT_FALSE(m_hub.progressOf(m_hub.visibleItems()[0]));
    m_hub.openItem(m_hub.visibleItems()[0]);
    EXPECT_EQ(m_world.navigator.currentRoute(), RouteNames::kMovieDetail);
    EXPECT_EQ(m_world.navigator.arguments().value<VodItem>().id, 4);
    EXPECT_EQ(m_hub.rememberedItemId(), 4);
}

TEST_F(SeriesHubTest, ASeriesContinueEntryNamesItsEpisodeAndPlaysIt)
{
    show(catalogue(VodKind::series));
    WatchProgress entry = progress(MediaKind::series, 3, "Gamma", 40'000, 1);
    entry.season = 2;
    entry.episodeNum = 5;
    entry.episodeTitle = QStringLiteral("The Return");
    TestSupport::run(m_world.library->saveProgress(entry));
    select(pseudo(kContinueId));
    const QList<VodItem> shown = m_hub.visibleItems();
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown[0].subtitle, QString::fromUtf8("S2 · E5"));
    m_hub.openItem(shown[0]);
    ASSERT_TRUE(played());
    EXPECT_TRUE(played()->url.endsWith(QStringLiteral("/series/user/pass/300.mkv")));
    EXPECT_EQ(played()->title, QString::fromUtf8("Gamma · The Return"));
    EXPECT_EQ(played()->item->kind, MediaKind::series);
}

TEST_F(MovieHubTest, TheHeartAddsAFavouriteWithoutAFolderAndASecondPressRemovesIt)
{
    show(catalogue());
    const VodItem gamma = catalogue().items[2];
    TestSupport::run(m_hub.toggleFavourite(gamma));
    EXPECT_TRUE(m_hub.isFavourite(gamma));
    EXPECT_EQ(m_hub.favouriteCount(), 1);
    EXPECT_FALSE(m_world.library->favourites().value(QStringLiteral("movie:3")).folderId);
    select(pseudo(kFavouritesId));
    EXPECT_EQ(visible(), (QList<qint64>{3}));

    TestSupport::run(m_hub.toggleFavourite(gamma));
    EXPECT_FALSE(m_hub.isFavourite(gamma));
    EXPECT_TRUE(m_world.library->favourites().value(QStringLiteral("movie:3")).removed);
    // The list follows the library at once.
    EXPECT_TRUE(m_hub.gridModel()->rows().isEmpty());
    EXPECT_EQ(m_hub.emptyMessageKey(), "vod.no_favorites");
}

TEST_F(MovieHubTest, FolderRowsFollowTheLibraryAndADeletedFolderSelectsFavourites)
{
    show(catalogue());
    const FavouriteFolder folder =
        TestSupport::run(m_world.library->createFolder(MediaKind::movie, QStringLiteral("Saturday")));
    TestSupport::run(m_world.library->toggleFavourite(favourite(MediaKind::movie, 4, "delta", 0)));
    TestSupport::run(m_world.library->toggleFavourite(favourite(MediaKind::movie, 77, "Left the catalogue", 0)));
    TestSupport::run(m_world.library->moveFavouriteToFolder(favourite(MediaKind::movie, 77, "", 0), folder.id));
    const QString folderRow = kFolderPrefix + folder.id;
    ASSERT_EQ(m_hub.categories()[2].category.id, folderRow);
    EXPECT_EQ(m_hub.categories()[2].category.count, 1);

    select(pseudo(folderRow));
    EXPECT_EQ(m_hub.selectedFolderId(), folder.id);
    const QList<VodItem> inFolder = m_hub.visibleItems();
    ASSERT_EQ(ids(inFolder), (QList<qint64>{77}));
    EXPECT_EQ(inFolder[0].title, "Left the catalogue");

    TestSupport::run(m_world.library->deleteFolder(folder.id));
    EXPECT_EQ(m_hub.selectedCategory().category.id, kFavouritesId);
    EXPECT_EQ(m_hub.categories()[2].category.id, kManageFoldersId);
    EXPECT_EQ(visible().size(), 2);
}

// What a view bound to the category list shows as selected: it reads every row once and then
// only the rows the model reports as changed, inserted or reset.
class ShownSelection {
public:
    explicit ShownSelection(const VodCategoryListModel& model) : m_model(model)
    {
        readAll();
        QObject::connect(&model, &QAbstractItemModel::modelReset, &m_context, [this] { readAll(); });
        QObject::connect(&model, &QAbstractItemModel::rowsInserted, &m_context,
                         [this](const QModelIndex&, int first, int last) {
                             for (int row = first; row <= last; ++row)
                                 m_shown.insert(row, read(row));
                         });
        QObject::connect(
            &model, &QAbstractItemModel::rowsRemoved, &m_context,
            [this](const QModelIndex&, int first, int last) { m_shown.remove(first, last - first + 1); });
        QObject::connect(&model, &QAbstractItemModel::dataChanged, &m_context,
                         [this](const QModelIndex& from, const QModelIndex& to, const QList<int>& roles) {
                             if (!roles.isEmpty() && !roles.contains(VodCategoryListModel::SelectedRole))
                                 return;
                             for (int row = from.row(); row <= to.row(); ++row)
                                 m_shown[row] = read(row);
                         });
    }
    QStringList selectedIds() const
    {
        QStringList ids;
        for (int row = 0; row < m_shown.size(); ++row) {
            if (m_shown[row])
                ids.append(m_model.index(row).data(VodCategoryListModel::IdRole).toString());
        }
        return ids;
    }

private:
    bool read(int row) const { return m_model.index(row).data(VodCategoryListModel::SelectedRole).toBool(); }
    void readAll()
    {
        m_shown.clear();
        for (int row = 0; row < m_model.rowCount(); ++row)
            m_shown.append(read(row));
    }

    const VodCategoryListModel& m_model;
    QList<bool> m_shown;
    QObject m_context;
};

// A selected row whose count or name changes stays the one selected row, and gives the highlight
// up when another row is chosen.
struct SelectionChange {
    const char* name;
    std::function<void(LibraryService&, const FavouriteFolder&)> change;
};

void PrintTo(const SelectionChange& change, std::ostream* os)
{
    *os << change.name;
}

class MovieSelectionTest : public MovieHubTest, public ::testing::WithParamInterface<SelectionChange> {};

// The folder holds Gamma and delta.
TEST_P(MovieSelectionTest, OneRowIsSelectedWhateverTheSelectedRowsCountOrNameBecomes)
{
    show(catalogue());
    const FavouriteFolder folder =
        TestSupport::run(m_world.library->createFolder(MediaKind::movie, QStringLiteral("Saturday")));
    for (const qint64 id : {qint64(3), qint64(4)}) {
        TestSupport::run(m_world.library->toggleFavourite(favourite(MediaKind::movie, id, "", 0)));
        TestSupport::run(
            m_world.library->moveFavouriteToFolder(favourite(MediaKind::movie, id, "", 0), folder.id));
    }
    const QString folderRow = kFolderPrefix + folder.id;
    select(pseudo(folderRow));
    const ShownSelection shown(*m_hub.categoryModel());
    ASSERT_EQ(shown.selectedIds(), QStringList{folderRow});

    GetParam().change(*m_world.library, folder);
    EXPECT_EQ(shown.selectedIds(), QStringList{folderRow});
    select(pseudo(kAllId));
    EXPECT_EQ(shown.selectedIds(), QStringList{kAllId});
}

INSTANTIATE_TEST_SUITE_P(
    Changes, MovieSelectionTest,
    ::testing::Values(
        SelectionChange{"a favourite leaves the folder",
                        [](LibraryService& library, const FavouriteFolder&) {
                            TestSupport::run(library.toggleFavourite(favourite(MediaKind::movie, 4, "delta", 0)));
                        }},
        SelectionChange{"the folder is renamed", [](LibraryService& library, const FavouriteFolder& folder) {
                            TestSupport::run(library.renameFolder(folder.id, QStringLiteral("Sunday")));
                        }}));

TEST_F(SeriesHubTest, FavouriteEpisodesGiveTheHighlightUpAfterTheirCountChanged)
{
    show(catalogue(VodKind::series));
    for (const qint64 id : {qint64(301), qint64(302)})
        TestSupport::run(m_world.library->toggleFavourite(favourite(MediaKind::episode, id, "Pilot", 0)));
    select(pseudo(kFavouriteEpisodesId));
    const ShownSelection shown(*m_hub.categoryModel());
    TestSupport::run(m_world.library->toggleFavourite(favourite(MediaKind::episode, 301, "Pilot", 0)));
    EXPECT_EQ(shown.selectedIds(), QStringList{kFavouriteEpisodesId});
    select(pseudo(kAllId));
    EXPECT_EQ(shown.selectedIds(), QStringList{kAllId});
}

TEST_F(MovieHubTest, ManageFoldersOpensTheFolderPageAndKeepsTheSelection)
{
    show(catalogue());
    select(providerRow("1"));
    auto choosing = m_hub.selectCategory(pseudo(kManageFoldersId));
    ASSERT_EQ(m_world.navigator.currentRoute(), RouteNames::kFavouriteFolders);
    EXPECT_EQ(FolderScreenArgs::shownKind(m_world.navigator.arguments()), MediaKind::movie);
    TestSupport::run(m_world.library->createFolder(MediaKind::movie, QStringLiteral("New one")));
    m_world.navigator.back();
    TestSupport::run(std::move(choosing));
    EXPECT_EQ(m_hub.selectedCategory().category.id, "1");
    EXPECT_EQ(m_hub.categories()[2].category.name, "New one");
    EXPECT_EQ(m_hub.focusGridSerial(), 1);
}

// Items of a locked category stay out of every other list until the PIN opens it.
TEST_F(MovieHubTest, ALockedCategoryCannotBeReachedThroughAnotherRow)
{
    show(catalogue());
    lock(QStringLiteral("movie:5"));
    for (const QString& row : {kAllId, kRecentId, kTopId}) {
        select(pseudo(row));
        EXPECT_FALSE(visible().contains(7)) << row.toStdString();
    }
    m_hub.setSearch(QStringLiteral("eta"));
    EXPECT_FALSE(visible().contains(7));
    EXPECT_FALSE(ids(m_hub.topRatedRail()).contains(7));
    EXPECT_FALSE(ids(m_hub.recentlyAddedRail()).contains(7));

    m_world.pin.typed = QStringLiteral("0000");
    select(providerRow("5"));
    EXPECT_EQ(m_world.pin.shown, 1);
    EXPECT_EQ(m_hub.selectedCategory().category.id, kTopId);
    EXPECT_EQ(m_hub.searchText(), "eta");
    EXPECT_EQ(m_hub.focusGridSerial(), 3);

    m_world.pin.typed = QStringLiteral("1234");
    select(providerRow("5"));
    EXPECT_EQ(visible(), (QList<qint64>{7}));
    select(pseudo(kAllId));
    EXPECT_TRUE(visible().contains(7));
    EXPECT_EQ(m_hub.topRatedRail().first().id, 7);
    // Hub rows never pass through the gate, and a provider id starting with "__" does.
    EXPECT_EQ(m_world.pin.shown, 2);
    lock(QStringLiteral("movie:__x"));
    m_world.pin.typed.reset();
    select(providerRow("__x"));
    EXPECT_EQ(m_world.pin.shown, 3);
    EXPECT_EQ(m_hub.selectedCategory().category.id, kAllId);
}

// The hub's own lists, built from the library, follow the same rule as the catalogue's lists; the
// library keeps every record meanwhile.
TEST_F(MovieHubTest, ALockedCategorysItemsAreInNoListAndNoCountUntilThePinOpensIt)
{
    LibraryService& library = *m_world.library;
    for (const FavouriteEntry& entry :
         {favourite(MediaKind::movie, 7, "Eta", 3), favourite(MediaKind::movie, 1, "The Alpha", 2),
          favourite(MediaKind::movie, 4, "delta", 1)})
        TestSupport::run(library.toggleFavourite(entry));
    const FavouriteFolder folder =
        TestSupport::run(library.createFolder(MediaKind::movie, QStringLiteral("Kids")));
    for (const qint64 id : {7, 4})
        TestSupport::run(library.moveFavouriteToFolder(favourite(MediaKind::movie, id, "x", 0), folder.id));
    TestSupport::run(library.saveProgress(progress(MediaKind::movie, 7, "Eta", 30'000, 2)));
    TestSupport::run(library.saveProgress(progress(MediaKind::movie, 3, "Gamma", 30'000, 1)));
    show(catalogue());
    lock(QStringLiteral("movie:5"));

    const QList<LockedListCase> cases{
        {kAllId, 7, 7, 8}, {kFavouritesId, 7, 2, 3}, {QStringLiteral("folder"), 7, 1, 2}, {kContinueId, 7, 1, 2}};
    expectLists(cases, false);
    EXPECT_EQ(library.favouritesOfKind(MediaKind::movie).size(), 3) << "the library keeps the locked items";
    EXPECT_EQ(library.continueWatching().size(), 2);
    openWithThePin("5");
    expectLists(cases, true);
}

TEST_F(SeriesHubTest, ALockedCategorysSeriesAndEpisodesAreInNoListAndNoCountUntilThePinOpensIt)
{
    LibraryService& library = *m_world.library;
    for (const FavouriteEntry& entry :
         {favourite(MediaKind::series, 7, "Eta", 2), favourite(MediaKind::series, 1, "The Alpha", 1)})
        TestSupport::run(library.toggleFavourite(entry));
    // Episodes of the series 7 (locked category) and 1.
    for (const auto& [id, parent] : {std::pair<qint64, qint64>{70, 7}, {10, 1}}) {
        FavouriteEntry episode = favourite(MediaKind::episode, id, "Pilot", id);
        episode.parentId = parent;
        TestSupport::run(library.toggleFavourite(episode));
    }
    TestSupport::run(library.saveProgress(progress(MediaKind::series, 7, "Eta", 30'000, 2)));
    show(catalogue(VodKind::series));
    lock(QStringLiteral("series:5"));

    const QList<LockedListCase> cases{
        {kAllId, 7, 7, 8}, {kFavouritesId, 7, 1, 2}, {kFavouriteEpisodesId, 70, 1, 2}, {kContinueId, 7, 0, 1}};
    expectLists(cases, false);
    openWithThePin("5");
    expectLists(cases, true);
}

// A category hidden on the hub's own settings page leaves the open hub at once, its selection too.
TEST_F(MovieHubTest, ACategoryHiddenWhileTheHubIsOpenLeavesItAtOnce)
{
    show(catalogue());
    select(providerRow("2"));
    ASSERT_GE(shownCount(providerRow("2")), 0);
    TestSupport::run(m_world.store->setHiddenCategoryKeys({QStringLiteral("movie:2")}));
    EXPECT_EQ(shownCount(providerRow("2")), -1);
    EXPECT_EQ(m_hub.selectedCategory().category.id, kAllId);
    TestSupport::run(m_world.store->setHiddenCategoryKeys({}));
    EXPECT_GE(shownCount(providerRow("2")), 0);
}

TEST_F(MovieHubTest, OfTwoQuickChoicesTheLastWins)
{
    show(catalogue());
    auto first = m_hub.selectCategory(providerRow("1"));
    auto second = m_hub.selectCategory(providerRow("2"));
    TestSupport::run(std::move(first));
    TestSupport::run(std::move(second));
    EXPECT_EQ(m_hub.selectedCategory().category.id, "2");
    EXPECT_EQ(m_hub.focusGridSerial(), 2);
    EXPECT_TRUE(m_hub.focusGridPending());
}

TEST_F(SeriesHubTest, AFavouriteEpisodePlaysOnlyFromItsOwnRow)
{
    show(catalogue(VodKind::series));
    FavouriteEntry episode = favourite(MediaKind::episode, 3, "Pilot", 0);
    episode.subtitle = QStringLiteral("Another show");
    episode.parentId = 40;
    episode.season = 1;
    episode.episodeNum = 1;
    TestSupport::run(m_world.library->toggleFavourite(episode));
    EXPECT_FALSE(m_hub.gridFavouriteToggle());
    select(pseudo(kFavouriteEpisodesId));
    EXPECT_TRUE(m_hub.gridFavouriteToggle());
    ASSERT_EQ(visible(), (QList<qint64>{3}));
    EXPECT_TRUE(m_hub.isFavourite(m_hub.visibleItems()[0]));

    // A search lists the series 3, which shares the episode's id: it opens its detail page.
    m_hub.setSearch(QStringLiteral("gamma"));
    const VodItem series = m_hub.visibleItems().value(0);
    ASSERT_EQ(series.id, 3);
    EXPECT_FALSE(m_hub.isFavourite(series));
    m_hub.openItem(series);
    EXPECT_EQ(m_world.navigator.currentRoute(), RouteNames::kSeriesDetail);
    m_world.navigator.back();

    m_hub.setSearch({});
    m_hub.openItem(m_hub.visibleItems()[0]);
    ASSERT_TRUE(played());
    EXPECT_TRUE(played()->url.endsWith(QStringLiteral("/series/user/pass/3.mp4")));
    EXPECT_EQ(played()->title, QString::fromUtf8("Another show · Pilot"));
    EXPECT_EQ(played()->item->id, 40);
    EXPECT_EQ(played()->item->title, "Another show");
    m_world.navigator.back();

    // Its heart removes the episode favourite and the tile goes.
    TestSupport::run(m_hub.toggleFavourite(m_hub.visibleItems()[0]));
    EXPECT_TRUE(m_hub.gridModel()->rows().isEmpty());
    EXPECT_EQ(m_hub.emptyMessageKey(), "vod.no_favorite_episodes");
}

// Items built from library records are rated as the catalogue rates them, and a list the rating
// filter empties says so instead of calling the row empty.
struct FilteredRowCase {
    const char* name;
    VodCategoryRow row;
    RatingFilter filter;
    QList<qint64> listed;
    const char* emptyKey; // the message key while the list is empty
};

void PrintTo(const FilteredRowCase& row, std::ostream* os)
{
    *os << row.name;
}

class MovieFilteredRowTest : public MovieHubTest, public ::testing::WithParamInterface<FilteredRowCase> {};

// Favourites: Gamma (6.0) and one that left the catalogue (no rating); Eta (9.96) to continue.
TEST_P(MovieFilteredRowTest, AnEmptiedRowSaysWhetherTheFilterHidesItsItems)
{
    const FilteredRowCase& row = GetParam();
    show(catalogue());
    TestSupport::run(m_world.library->toggleFavourite(favourite(MediaKind::movie, 3, "Gamma", 1)));
    TestSupport::run(m_world.library->toggleFavourite(favourite(MediaKind::movie, 77, "Left the catalogue", 2)));
    TestSupport::run(m_world.library->saveProgress(progress(MediaKind::movie, 7, "Eta", 50'000, 3)));
    TestSupport::run(m_hub.setMinRating(row.filter));
    select(row.row);
    EXPECT_EQ(visible(), row.listed);
    if (row.listed.isEmpty())
        EXPECT_EQ(m_hub.emptyMessageKey(), QString::fromLatin1(row.emptyKey));
}

INSTANTIATE_TEST_SUITE_P(
    Rows, MovieFilteredRowTest,
    ::testing::Values(
        FilteredRowCase{"favourites unfiltered", pseudo(kFavouritesId), RatingFilter::off, {3, 77}, ""},
        FilteredRowCase{"favourites at 6", pseudo(kFavouritesId), RatingFilter::r6, {3}, ""},
        FilteredRowCase{"favourites at 7", pseudo(kFavouritesId), RatingFilter::r7, {}, "vod.no_filter_matches"},
        FilteredRowCase{"a category at 8", providerRow("1"), RatingFilter::r8, {}, "vod.no_filter_matches"},
        FilteredRowCase{"an empty category at 8", providerRow("9"), RatingFilter::r8, {}, "vod.empty"},
        FilteredRowCase{"continue watching at 8", pseudo(kContinueId), RatingFilter::r8, {7}, ""}));

TEST_F(MovieHubTest, LibraryItemsShowTheCatalogueRating)
{
    show(catalogue());
    TestSupport::run(m_world.library->saveProgress(progress(MediaKind::movie, 7, "Eta", 50'000, 3)));
    select(pseudo(kContinueId));
    ASSERT_EQ(m_hub.gridModel()->count(), 1);
    EXPECT_EQ(m_hub.gridModel()->index(0).data(VodGridModel::RatingTextRole).toString(), "10.0");
}

// A favourite episode is rated as its series (delta, 8.5); with no series listed it has no rating.
TEST_F(SeriesHubTest, AFavouriteEpisodeTakesItsSeriesRating)
{
    show(catalogue(VodKind::series));
    FavouriteEntry rated = favourite(MediaKind::episode, 301, "Pilot", 1);
    rated.parentId = 4;
    FavouriteEntry orphan = favourite(MediaKind::episode, 302, "Finale", 2);
    orphan.parentId = 999;
    TestSupport::run(m_world.library->toggleFavourite(rated));
    TestSupport::run(m_world.library->toggleFavourite(orphan));
    TestSupport::run(m_hub.setMinRating(RatingFilter::r8));
    select(pseudo(kFavouriteEpisodesId));
    EXPECT_EQ(visible(), (QList<qint64>{301}));
    TestSupport::run(m_world.library->toggleFavourite(rated));
    EXPECT_EQ(visible(), QList<qint64>{});
    EXPECT_EQ(m_hub.emptyMessageKey(), "vod.no_filter_matches");
}

TEST_F(MovieHubTest, TileMarks)
{
    const auto added = [](qint64 daysAgo) {
        VodItem result;
        result.added = kNowSeconds - daysAgo * kDaySeconds;
        return result;
    };
    EXPECT_TRUE(m_hub.isNew(added(13)));
    EXPECT_FALSE(m_hub.isNew(added(14)));
    EXPECT_FALSE(m_hub.isNew(VodItem{}));
    const struct {
        std::optional<double> rating;
        std::optional<QString> text;
    } ratings[] = {
        {std::nullopt, std::nullopt}, {0.0, std::nullopt}, {9.96, "10.0"}, {6.04, "6.0"}, {12.0, "10.0"}};
    for (const auto& rating : ratings) {
        VodItem rated;
        rated.rating10 = rating.rating;
        EXPECT_EQ(VodBrowseController::formatRating(rated), rating.text) << rating.rating.value_or(-1);
    }
}

struct SearchStep {
    const char* typed;
    QList<qint64> listed;
};

// Typing one more letter searches among the matches before it; a shorter or another text must
// still search the whole catalogue, and the latest text is the one listed.
TEST_F(MovieHubTest, EachSearchListsTheMatchesOfItsOwnText)
{
    show(catalogue());
    const SearchStep steps[] = {{"a", {7, 2, 4, 3, 8, 1, 6}}, {"al", {1, 6}},      {"alph", {1, 6}},
                                {"alpha ", {1, 6}},           {"l", {4, 1, 5, 6}}, {"eta", {7, 2, 8, 6}},
                                {"et", {7, 2, 8, 6}},         {"etaz", {}},        {"ZETA", {6}},
                                {"ta", {7, 2, 4, 8, 6}}};
    for (const SearchStep& step : steps) {
        m_hub.setSearch(QString::fromUtf8(step.typed));
        EXPECT_EQ(visible(), step.listed) << step.typed;
    }
    // Two texts set before anything is listed: the grid shows the second.
    m_hub.setSearch(QStringLiteral("gam"));
    m_hub.setSearch(QStringLiteral("delta"));
    EXPECT_EQ(visible(), (QList<qint64>{4}));
    EXPECT_EQ(m_hub.gridModel()->count(), 1);
}

// A search never matches across the end of one title and the start of the next.
TEST(VodCatalogIndexTest, TitleMatchesStayInsideOneTitle)
{
    QList<VodItem> items;
    for (const char* title : {"Ab", "cD", "", "abab", "ÄRGER"}) {
        VodItem listed;
        listed.id = items.size() + 1;
        listed.title = QString::fromUtf8(title);
        items.append(listed);
    }
    const VodCatalogIndex index(items);
    const struct {
        const char* needle;
        std::vector<qint32> positions;
    } cases[] = {{"b", {0, 3}}, {"bc", {}},  {"ab", {0, 3}},       {"d", {1}},
                 {"bab", {3}},  {"är", {4}}, {"", {0, 1, 2, 3, 4}}};
    for (const auto& probe : cases) {
        const QString needle = QString::fromUtf8(probe.needle);
        EXPECT_EQ(index.titleMatches(needle), probe.positions) << probe.needle;
    }
    EXPECT_EQ(index.titleMatches(QStringLiteral("b"), {1, 3}), (std::vector<qint32>{3}));
    EXPECT_EQ(index.lowerTitle(4), QStringLiteral("ärger"));
}

// Large enough to be indexed on a worker: movies 1..count, ten categories, rated by their id.
VodCatalogState largeCatalogue(int count, const char* prefix = "Movie")
{
    VodCatalogState state;
    state.status = CatalogStatus::ready;
    for (int i = 1; i <= count; ++i)
        state.items.append(item(i,
                                QStringLiteral("%1 %2").arg(QString::fromUtf8(prefix)).arg(i).toUtf8().constData(),
                                double(i % 100) / 10.0, i, QString::number(i % 10)));
    for (int c = 0; c < 10; ++c)
        state.categories.append(VodCategory{QString::number(c), QStringLiteral("Category %1").arg(c), 0});
    return state;
}

constexpr int kLarge = int(VodBrowseController::kIndexAtOnceUpTo) + 500;

// Keeps every worker of the global pool busy until released, so that a test can look at the hub
// while its index is still on the way: on a loaded machine the build can otherwise be over before
// the test's next line runs.
class HeldWorkers
{
public:
    HeldWorkers()
        : m_held(QThreadPool::globalInstance()->maxThreadCount())
    {
        // Each task keeps the gate alive: it may still be waking when this object is gone.
        for (int i = 0; i < m_held; ++i)
            QThreadPool::globalInstance()->start([gate = m_gate] { gate->acquire(); });
    }
    ~HeldWorkers() { release(); }
    HeldWorkers(const HeldWorkers&) = delete;
    HeldWorkers& operator=(const HeldWorkers&) = delete;

    void release() { m_gate->release(std::exchange(m_held, 0)); }

private:
    std::shared_ptr<QSemaphore> m_gate = std::make_shared<QSemaphore>();
    int m_held;
};

// The hub's own start is over (it knows the locked categories): what loads now is the catalogue.
void settle(const VodBrowseController& hub)
{
    ASSERT_TRUE(TestSupport::waitUntil([&hub] { return !hub.loading(); }));
}

TEST_F(MovieHubTest, ALargeCatalogueShowsTheLoadingStateUntilItIsIndexed)
{
    settle(m_hub);
    HeldWorkers workers;
    m_hub.applyCatalogState(largeCatalogue(kLarge));
    EXPECT_TRUE(m_hub.indexing());
    EXPECT_TRUE(m_hub.loading());
    EXPECT_FALSE(m_hub.hasItems());
    EXPECT_TRUE(m_hub.categories().isEmpty());
    workers.release();
    ASSERT_TRUE(TestSupport::waitUntil([this] { return !m_hub.loading(); }));
    EXPECT_FALSE(m_hub.indexing());
    EXPECT_EQ(m_hub.items().size(), kLarge);
    EXPECT_EQ(m_hub.categories().first().category.count, kLarge);
    EXPECT_EQ(m_hub.recentlyAddedRail().first().id, kLarge);
}

// A choice made while the first catalogue is indexed holds once it is listed, whether a hub row
// or a provider category (which passes the gate first).
TEST_F(MovieHubTest, ACategoryChosenWhileIndexingHoldsOnceListed)
{
    settle(m_hub);
    auto workers = std::make_unique<HeldWorkers>();
    m_hub.applyCatalogState(largeCatalogue(kLarge));
    // A hub row is chosen at once, before the worker can be done.
    auto choice = m_hub.selectCategory(pseudo(kTopId));
    EXPECT_TRUE(m_hub.indexing());
    workers.reset();
    TestSupport::run(std::move(choice));
    ASSERT_TRUE(TestSupport::waitUntil([this] { return !m_hub.indexing(); }));
    EXPECT_EQ(m_hub.selectedCategory().category.id, kTopId);
    EXPECT_DOUBLE_EQ(*m_hub.visibleItems().first().rating10, 9.9);
    EXPECT_EQ(m_hub.gridModel()->count(), kLarge);

    // A new catalogue on its way: the hub keeps listing the one it has, and a choice made
    // meanwhile holds on the new one with its new count.
    workers = std::make_unique<HeldWorkers>();
    m_hub.applyCatalogState(largeCatalogue(kLarge + 10, "Film"));
    EXPECT_TRUE(m_hub.indexing());
    EXPECT_FALSE(m_hub.loading());
    EXPECT_EQ(m_hub.items().size(), kLarge);
    workers.reset();
    select(providerRow("3"));
    ASSERT_TRUE(TestSupport::waitUntil([this] { return !m_hub.indexing(); }));
    EXPECT_EQ(m_hub.selectedCategory().category.id, "3");
    EXPECT_EQ(m_hub.selectedCategory().category.count, (kLarge + 10) / 10);
    EXPECT_TRUE(m_hub.visibleItems().first().title.startsWith("Film"));
}

// Of two catalogues published while the first is still indexed the newer one is listed, also when
// the older one's index is ready last; a status change of the one on its way keeps its build.
TEST_F(MovieHubTest, TheNewestCatalogueWinsOverOneStillBeingIndexed)
{
    settle(m_hub);
    const VodCatalogState older = largeCatalogue(kLarge, "Old");
    VodCatalogState newer = largeCatalogue(kLarge + 1, "New");
    m_hub.applyCatalogState(older);
    m_hub.applyCatalogState(newer);
    newer.status = CatalogStatus::refreshing;
    m_hub.applyCatalogState(newer);
    EXPECT_TRUE(m_hub.refreshing());
    ASSERT_TRUE(TestSupport::waitUntil([this] { return !m_hub.indexing(); }));
    QThreadPool::globalInstance()->waitForDone();
    QCoreApplication::processEvents();
    EXPECT_EQ(m_hub.items().size(), kLarge + 1);
    EXPECT_TRUE(m_hub.items().first().title.startsWith("New"));
    EXPECT_FALSE(m_hub.loading());
}

// A hub closed while its catalogue is indexed drops the index when it comes.
TEST_F(MovieHubTest, AHubGoneBeforeItsIndexIsReadyIsLeftAlone)
{
    auto hub = std::make_unique<MoviesBrowseController>();
    HeldWorkers workers;
    hub->applyCatalogState(largeCatalogue(kLarge));
    EXPECT_TRUE(hub->indexing());
    hub.reset();
    workers.release();
    QThreadPool::globalInstance()->waitForDone();
    QCoreApplication::processEvents();
    SUCCEED();
}

// The grid follows a new rating filter at once; the preference reaches the disk afterwards.
TEST_F(MovieHubTest, ARatingFilterChoiceFiltersBeforeTheStoreHasWritten)
{
    show(catalogue());
    m_hub.setSort(SortMode::defaultOrder);
    select(pseudo(kRecentId));
    m_hub.setMinRatingValue(int(RatingFilter::r8));
    EXPECT_EQ(visible(), (QList<qint64>{4, 7}));
    EXPECT_EQ(m_hub.gridModel()->count(), 2);
    EXPECT_EQ(m_hub.minRating(), RatingFilter::r8);
    TestSupport::run(m_world.store->metaBox().flush());
    EXPECT_EQ(m_world.store->getVodMinRating(), QStringLiteral("r8"));
}

TEST(VodGridRulesTest, TilesShareTheWidthAndNeverVanish)
{
    EXPECT_NEAR(VodGridRules::tileWidth(1000, false), 140.6667, 1e-3);
    EXPECT_NEAR(VodGridRules::tileWidth(1000, false) /
                    VodGridRules::tileHeight(VodGridRules::tileWidth(1000, false)),
                0.5789, 1e-4);
    EXPECT_NEAR(VodGridRules::tileWidth(1000, true), (1000 - 56 - 60) / 6.0, 1e-9);
    EXPECT_EQ(VodGridRules::tileWidth(100, false), 1.0);
}

// The hub over the real catalogue service and the fake provider on loopback.
class LoadedHubTest : public ::testing::Test {
protected:
    VodTestWorld m_world;
    MoviesBrowseController m_hub;
};

TEST_F(LoadedHubTest, TheFirstVisitLoadsTheCatalogueAndAFailureShowsTheError)
{
    m_hub.start();
    ASSERT_TRUE(TestSupport::waitUntil([this] { return !m_hub.loading(); }, 15000));
    EXPECT_EQ(m_hub.items().size(), m_world.provider.catalogue().options().movieCount);
    EXPECT_FALSE(m_hub.errorKey());
    qint64 listed = 0;
    for (const VodCategoryRow& row : m_hub.categories())
        listed += row.provider ? row.category.count : 0;
    EXPECT_GT(listed, 0);
    EXPECT_TRUE(m_hub.showsRails());
    EXPECT_EQ(m_hub.recentlyAddedRail().size(), 20);
}

TEST_F(LoadedHubTest, AFailedFirstLoadShowsTheError)
{
    m_world.provider.script("get_vod_streams", FakeRule{500});
    m_hub.start();
    ASSERT_TRUE(TestSupport::waitUntil([this] { return !m_hub.loading(); }, 15000));
    EXPECT_EQ(m_hub.errorKey(), QStringLiteral("vod.load_error"));
    EXPECT_TRUE(m_hub.categories().isEmpty());
}

// A provider that lists no movie for now: the rows built from the library are listed and open.
TEST_F(LoadedHubTest, AnEmptyCatalogueStillListsAndOpensTheLibraryRows)
{
    m_world.provider.script("get_vod_streams", FakeRule{200, std::string("[]")});
    TestSupport::run(m_world.library->toggleFavourite(favourite(MediaKind::movie, 41, "Kept", 1)));
    const FavouriteFolder folder =
        TestSupport::run(m_world.library->createFolder(MediaKind::movie, QStringLiteral("Saturday")));
    TestSupport::run(m_world.library->moveFavouriteToFolder(favourite(MediaKind::movie, 41, "", 0), folder.id));
    TestSupport::run(m_world.library->saveProgress(progress(MediaKind::movie, 42, "Half seen", 50'000, 2)));
    m_hub.start();
    ASSERT_TRUE(
        TestSupport::waitUntil([this] { return !m_hub.loading() && !m_hub.categories().isEmpty(); }, 15000))
        << "no rows listed";
    EXPECT_FALSE(m_hub.hasItems());
    EXPECT_FALSE(m_hub.errorKey());

    const struct {
        QString row;
        qint64 listed;
    } rows[] = {{kFavouritesId, 41}, {kFolderPrefix + folder.id, 41}, {kContinueId, 42}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.row.toStdString());
        TestSupport::run(m_hub.selectCategory(pseudo(row.row)));
        ASSERT_EQ(ids(m_hub.visibleItems()), QList<qint64>{row.listed});
    }
    TestSupport::run(m_hub.selectCategory(pseudo(kFavouritesId)));
    m_hub.openItemAt(m_hub.gridModel(), 0);
    EXPECT_EQ(m_world.navigator.currentRoute(), RouteNames::kMovieDetail);
    EXPECT_EQ(m_world.navigator.arguments().value<VodItem>().id, 41);
}

// A category locked on the settings page, over the fake provider's catalogue of each kind: the hub
// asks for the PIN before it opens the row, and until then lists none of its items anywhere else.
struct SettingsLockCase {
    const char* kind; // the settings section: "movie" or "series"
    const char* categoryName;
    std::function<std::unique_ptr<VodBrowseController>()> makeHub;
};

template <typename Hub> std::unique_ptr<VodBrowseController> makeHub()
{
    return std::make_unique<Hub>();
}

void PrintTo(const SettingsLockCase& c, std::ostream* os)
{
    *os << c.kind;
}

class SettingsLockedHubTest : public ::testing::TestWithParam<SettingsLockCase> {
protected:
    // The key the settings page lists for the category of that name, locked and saved with a PIN.
    QString lockOnTheSettingsPage()
    {
        ParentalControlsController page;
        TestSupport::run(page.load());
        TestSupport::run(page.savePin(QStringLiteral("1234")));
        CategoryChecklistModel* section = page.section(parseMediaKind(kindName()));
        QString key;
        for (const KeyedCategory& category : section->categories()) {
            if (category.name == QString::fromLatin1(GetParam().categoryName))
                key = category.key;
        }
        EXPECT_FALSE(key.isEmpty()) << "no such category on the settings page";
        page.toggleLock(key);
        TestSupport::run(page.saveLocks());
        return key;
    }
    std::optional<QString> kindName() const { return QString::fromLatin1(GetParam().kind); }
    std::unique_ptr<VodBrowseController> openHub()
    {
        std::unique_ptr<VodBrowseController> hub = GetParam().makeHub();
        hub->start();
        EXPECT_TRUE(TestSupport::waitUntil([&hub] { return !hub->loading(); }));
        return hub;
    }
    // The provider row of that name as the hub lists it.
    static std::optional<VodCategoryRow> listedRow(const VodBrowseController& hub, const QString& name)
    {
        for (const VodCategoryRow& row : hub.categories()) {
            if (row.provider && row.category.name == name)
                return row;
        }
        return std::nullopt;
    }
    static QList<qint64> idsIn(const QList<VodItem>& items, const QString& categoryId)
    {
        QList<qint64> result;
        for (const VodItem& listed : items) {
            if (listed.categoryId == categoryId)
                result.append(listed.id);
        }
        return result;
    }

    VodTestWorld m_world;
};

TEST_P(SettingsLockedHubTest, TheRowAsksForThePinAndItsItemsStayOutOfTheSharedLists)
{
    lockOnTheSettingsPage();
    const std::unique_ptr<VodBrowseController> hub = openHub();
    const std::optional<VodCategoryRow> row = listedRow(*hub, QString::fromLatin1(GetParam().categoryName));
    ASSERT_TRUE(row);
    const QString id = row->category.id;
    ASSERT_GT(row->category.count, 0) << "the catalogue has items in the locked category";
    ASSERT_FALSE(idsIn(hub->items(), id).isEmpty());
    // One item's own title, searched: it still stays out.
    const QString lockedTitle = [&] {
        for (const VodItem& listed : hub->items()) {
            if (listed.categoryId == id)
                return listed.title;
        }
        return QString();
    }();

    const auto expectHidden = [&](const char* when) {
        SCOPED_TRACE(when);
        for (const QString& pseudoId : {kAllId, kRecentId, kTopId}) {
            TestSupport::run(hub->selectCategory(pseudo(pseudoId)));
            EXPECT_TRUE(idsIn(hub->visibleItems(), id).isEmpty()) << pseudoId.toStdString();
        }
        TestSupport::run(hub->selectCategory(pseudo(kAllId)));
        EXPECT_TRUE(idsIn(hub->recentlyAddedRail(), id).isEmpty());
        EXPECT_TRUE(idsIn(hub->topRatedRail(), id).isEmpty());
        hub->setSearch(lockedTitle);
        EXPECT_TRUE(idsIn(hub->visibleItems(), id).isEmpty()) << lockedTitle.toStdString();
        hub->setSearch({});
    };
    expectHidden("before the row is tried");

    // Without the PIN the row stays shut and the selection where it was.
    TestSupport::run(hub->selectCategory(*row));
    EXPECT_EQ(m_world.pin.shown, 1) << "the PIN was asked for";
    EXPECT_EQ(hub->selectedCategory().category.id, kAllId);
    expectHidden("after a refused PIN");

    // A hub opened again in the same run, as after leaving the page, still keeps it shut.
    const std::unique_ptr<VodBrowseController> again = openHub();
    m_world.pin.typed = QStringLiteral("0000");
    TestSupport::run(again->selectCategory(*row));
    EXPECT_EQ(m_world.pin.shown, 2);
    EXPECT_EQ(again->selectedCategory().category.id, kAllId);

    m_world.pin.typed = QStringLiteral("1234");
    TestSupport::run(again->selectCategory(*row));
    EXPECT_EQ(m_world.pin.shown, 3);
    EXPECT_EQ(again->selectedCategory().category.id, id);
    EXPECT_EQ(idsIn(again->visibleItems(), id).size(), row->category.count);
}

// The settings pages opened on top of a hub that shows the category: the lock saved there closes it
// and takes its items out of the shared lists at once; removing the PIN brings them back.
TEST_P(SettingsLockedHubTest, ALockSavedWhileTheHubIsOpenAppliesWithoutReopeningIt)
{
    const std::unique_ptr<VodBrowseController> hub = openHub();
    const std::optional<VodCategoryRow> row = listedRow(*hub, QString::fromLatin1(GetParam().categoryName));
    ASSERT_TRUE(row);
    const QString id = row->category.id;
    TestSupport::run(hub->selectCategory(*row));
    ASSERT_EQ(hub->selectedCategory().category.id, id);
    EXPECT_EQ(m_world.pin.shown, 0) << "no PIN is set yet";
    const qsizetype inCategory = idsIn(hub->items(), id).size();
    ASSERT_GT(inCategory, 0);

    lockOnTheSettingsPage();
    ASSERT_TRUE(TestSupport::waitUntil([&] { return hub->selectedCategory().category.id == kAllId; }))
        << "the locked category stays open";
    EXPECT_TRUE(idsIn(hub->visibleItems(), id).isEmpty());
    EXPECT_TRUE(idsIn(hub->recentlyAddedRail(), id).isEmpty());
    EXPECT_TRUE(idsIn(hub->topRatedRail(), id).isEmpty());
    TestSupport::run(hub->selectCategory(*row));
    EXPECT_EQ(m_world.pin.shown, 1);
    EXPECT_EQ(hub->selectedCategory().category.id, kAllId);

    ParentalControlsController page;
    TestSupport::run(page.load());
    TestSupport::run(page.removePin());
    ASSERT_TRUE(TestSupport::waitUntil([&] { return idsIn(hub->visibleItems(), id).size() == inCategory; }))
        << "the items come back with the PIN removed";
    TestSupport::run(hub->selectCategory(*row));
    EXPECT_EQ(m_world.pin.shown, 1);
    EXPECT_EQ(hub->selectedCategory().category.id, id);
}

INSTANTIATE_TEST_SUITE_P(Kinds, SettingsLockedHubTest,
                         testing::Values(SettingsLockCase{"movie", "Movies 1", &makeHub<MoviesBrowseController>},
                                         SettingsLockCase{"series", "Series 1",
                                                          &makeHub<SeriesBrowseController>}));

} // namespace
