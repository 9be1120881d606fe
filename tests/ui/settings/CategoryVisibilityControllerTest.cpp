/*
 * Checks which categories the hidden-categories page lists and what a save leaves in the local
 * store. A test signs in, opens the page for one kind, changes the checklist and either saves or
 * goes back. The store is then read directly, so the result does not rest on what the page
 * believes. Keys have the form kind:id and all kinds share one stored set per playlist, which is
 * why a save of one kind must leave the others' keys alone.
 */
#include "SettingsTestStack.h"

#include "data/storage/LocalStore.h"

#include <gtest/gtest.h>

using TestSupport::run;
using namespace RouteNames;

namespace {
// A set, so the order of the keys does not matter in comparisons and a key given twice counts
// once.
QSet<QString> keys(std::initializer_list<const char*> list)
{
    QSet<QString> result;
    for (const char* key : list)
        result.insert(QString::fromLatin1(key));
    return result;
}

// The hidden-categories page over the fake provider's categories and the real local store.
class CategoryVisibilityControllerTest : public ::testing::Test {
protected:
    CategoryVisibilityController& open(const QVariant& kind)
    {
        auto& page = t.open<CategoryVisibilityController>(kHideCategories, kind);
        // EXPECT rather than ASSERT, because ASSERT can only be used in a function that returns
        // void. After a timeout the test goes on with a page that is still loading.
        EXPECT_TRUE(TestSupport::waitUntil([&page] { return !page.loading(); }));
        return page;
    }
    // Keeps the model's order, so comparing the list checks order and count as well as the keys.
    QStringList listedKeys(CategoryVisibilityController& page)
    {
        QStringList result;
        for (const KeyedCategory& category : page.categories()->categories())
            result.append(category.key);
        return result;
    }
    QSet<QString> stored() { return t.s.store->getHiddenCategoryKeys(); }
    void saveAndWait(CategoryVisibilityController& page)
    {
        page.startSave();
        // The save has ended once the page has closed itself. This needs the page to stand
        // directly on home: with another page in between, the stack would never become home alone.
        ASSERT_TRUE(TestSupport::waitUntil([this] { return t.routeNames() == QStringList{kHome}; }));
    }

    SettingsTestStack t;
};
} // namespace

TEST_F(CategoryVisibilityControllerTest, EachKindListsItsOwnCategoriesAndAnyOtherArgumentMeansLive)
{
    t.signIn();
    const struct {
        QVariant argument;
        const char* kind;
        const char* action;
    } cases[] = {
        {QStringLiteral("movie"), "movie", "get_vod_categories"},
        {QStringLiteral("series"), "series", "get_series_categories"},
        {QStringLiteral("live"), "live", "get_live_categories"},
        {QStringLiteral("films"), "live", "get_live_categories"},
        {QVariant(), "live", "get_live_categories"},
        {QVariant(3), "live", "get_live_categories"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.argument.toString().toStdString());
        CategoryVisibilityController& page = open(c.argument);
        EXPECT_EQ(page.kindName(), c.kind);
        // open has waited for loading to end, so the latest request is the one that fetched this
        // page's categories.
        EXPECT_EQ(t.s.provider.lastRequest()->param("action"), c.action);
        const QString prefix = QString::fromLatin1(c.kind) + ":";
        // Six categories, a blank name kept; the second id comes as a number.
        EXPECT_EQ(listedKeys(page), (QStringList{prefix + "1", prefix + "2", prefix + "3", prefix + "4",
                                                 prefix + "5", prefix + "6"}));
    }
}

TEST_F(CategoryVisibilityControllerTest, SavesKeepTheOtherKindsAndBackStoresNothing)
{
    t.signIn();
    {
        CategoryVisibilityController& live = open(QStringLiteral("live"));
        live.toggle("live:2");
        live.toggle("live:4");
        saveAndWait(live);
    }
    EXPECT_EQ(stored(), keys({"live:2", "live:4"}));

    CategoryVisibilityController& movies = open(QStringLiteral("movie"));
    EXPECT_FALSE(
        movies.categories()->data(movies.categories()->index(1), CategoryChecklistModel::checkedRole).toBool())
        << "movie 2 is not live 2";
    // Marks the six movie keys. The save has to add them to the two live keys already stored,
    // giving eight.
    movies.selectAll();
    saveAndWait(movies);
    EXPECT_EQ(stored(),
              keys({"live:2", "live:4", "movie:1", "movie:2", "movie:3", "movie:4", "movie:5", "movie:6"}));

    CategoryVisibilityController& again = open(QStringLiteral("movie"));
    EXPECT_TRUE(
        again.categories()->data(again.categories()->index(0), CategoryChecklistModel::checkedRole).toBool());
    // Clears all six movie marks before one is set again, so the save must remove five stored
    // movie keys, keep movie:3 and leave both live keys.
    again.unselectAll();
    again.toggle("movie:3");
    saveAndWait(again);
    EXPECT_EQ(stored(), keys({"live:2", "live:4", "movie:3"}));

    CategoryVisibilityController& abandoned = open(QStringLiteral("live"));
    abandoned.selectAll();
    // Leaves without startSave: all live categories are marked on the page, yet the stored set
    // must stay at three keys.
    t.navigator.back();
    EXPECT_EQ(stored(), keys({"live:2", "live:4", "movie:3"}));
}

TEST_F(CategoryVisibilityControllerTest, AnUnlistableKindShowsNothingAndASaveKeepsTheStoredSet)
{
    t.signIn();
    // Written straight to the store, with one key of the kind that will fail to load and one of
    // another kind.
    run(t.s.store->setHiddenCategoryKeys(keys({"series:9", "live:1"})));
    t.s.provider.script("get_series_categories", FakeRule{500});
    CategoryVisibilityController& page = open(QStringLiteral("series"));
    EXPECT_EQ(page.categories()->count(), 0);
    // With no rows there is nothing to mark or clear. The save must not take the empty list to
    // mean that no series is hidden, or series:9 would be lost.
    page.selectAll();
    page.unselectAll();
    saveAndWait(page);
    EXPECT_EQ(stored(), keys({"series:9", "live:1"}));
}

TEST_F(CategoryVisibilityControllerTest, EachPlaylistHasItsOwnHiddenSet)
{
    const Profile first = t.signIn();
    {
        CategoryVisibilityController& page = open(QStringLiteral("live"));
        page.toggle("live:1");
        saveAndWait(page);
    }
    // Another provider address makes a second playlist, which is the current one from here on and
    // starts with nothing hidden.
    const Profile second = t.signIn(t.s.providerUrl() + "second/");
    EXPECT_TRUE(open(QStringLiteral("live")).hiddenKeys().isEmpty());

    t.switchTo(first);
    EXPECT_EQ(open(QStringLiteral("live")).hiddenKeys(), keys({"live:1"}));

    // Removing the playlist deletes its set with the rest of its data.
    ASSERT_TRUE(run(t.s.session->removeProfile(first.id)));
    t.switchTo(second);
    // The library is pointed at the removed playlist's id so that stored reads that id's set. An
    // empty result then shows the keys are deleted, not just out of view behind the second
    // playlist.
    run(t.s.library->switchProfile(first.id));
    EXPECT_TRUE(stored().isEmpty());
}
