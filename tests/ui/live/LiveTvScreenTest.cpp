#include "../FocusVisibility.h"
#include "../LayoutChecks.h"
#include "../QmlScene.h"

#include "LiveTestWorld.h"

#include "FakeMediaPlayer.h"
#include "FakeProvider.h"
#include "data/catalog/CatalogCacheStore.h"
#include "data/catalog/LiveCatalogService.h"
#include "platform/http/HttpClient.h"
#include "ui/live/LiveChannelIndexCache.h"

#include <QDir>
#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {

LiveChannel channel(qint64 id, const char* name, std::optional<qint64> number, const char* category)
{
    LiveChannel result;
    result.id = id;
    result.name = QString::fromUtf8(name);
    result.num = number;
    result.categoryId = QString::fromLatin1(category);
    result.url = QStringLiteral("http://streams.test/live/%1.m3u8").arg(id);
    return result;
}

LiveCatalogState catalogue()
{
    LiveCatalogState state;
    state.status = CatalogStatus::ready;
    state.channels = {channel(1, "Alpha News", 1, "10"), channel(2, "Beta News", 2, "10"),
                      channel(3, "Gamma Sport", std::nullopt, "20"), channel(4, "Delta Sport", std::nullopt, "20"),
                      channel(5, "Epsilon Kids", 5, "30")};
    state.categories = {LiveCategory{"10", "News", std::nullopt}, LiveCategory{"20", "Sport", std::nullopt},
                        LiveCategory{"30", "Kids", std::nullopt}};
    return state;
}

// A catalogue at the size of a large provider: 50,000 channels in 500 categories.
constexpr int kLargeChannels = 50'000;
LiveCatalogState largeCatalogue()
{
    LiveCatalogState state;
    state.status = CatalogStatus::ready;
    state.channels.reserve(kLargeChannels);
    for (int i = 0; i < kLargeChannels; ++i) {
        const QByteArray name = QStringLiteral("Channel %1").arg(i).toUtf8();
        state.channels.append(channel(i + 1, name.constData(), i + 1, ""));
        state.channels.back().categoryId = QString::number(i % 500);
    }
    for (int i = 0; i < 500; ++i)
        state.categories.append(LiveCategory{QString::number(i), QStringLiteral("Category %1").arg(i), {}});
    return state;
}

// The live TV page offscreen over a real controller, fake players and the real library.
class LiveTvScreenTest : public ::testing::Test {
protected:
    LiveTvScreenTest()
    {
        MediaPlayerFactory::setBuilder([this](const MediaPlayerSettings&) {
            auto player = std::make_shared<FakeMediaPlayer>();
            m_players.push_back(player);
            return player;
        });
    }
    ~LiveTvScreenTest() override { m_scene.reset(); }

    QmlScene& show(const QString& language = QStringLiteral("en"), QSize size = {1280, 720})
    {
        return showWith(m_live, language, size);
    }
    // The page of the controller; the scene before it goes first. The first frame is drawn.
    QmlScene& showWith(LiveTvController& controller, const QString& language = QStringLiteral("en"),
                       QSize size = {1280, 720})
    {
        m_scene.reset();
        m_scene = std::make_unique<QmlScene>("", size, language);
        // Made as the navigator makes it: the page has its controller from its start.
        QQmlComponent page(&m_scene->engine, QUrl(QStringLiteral("qrc:/Brelt/ui/live/LiveTvScreen.qml")));
        auto* screen = qobject_cast<QQuickItem*>(page.createWithInitialProperties(
            {{QStringLiteral("objectName"), QStringLiteral("screen")},
             {QStringLiteral("controller"), QVariant::fromValue(static_cast<QObject*>(&controller))}}));
        if (!screen)
            throw std::runtime_error(page.errorString().toStdString());
        screen->setParent(m_scene->root.get());
        screen->setParentItem(m_scene->root.get());
        screen->setSize(m_scene->root->size());
        // A drawn frame lays the panes out.
        m_scene->window.grabWindow();
        return *m_scene;
    }
    QmlScene& showCatalogue(const QString& language = QStringLiteral("en"), QSize size = {1280, 720})
    {
        m_world.signInPlaylist(QStringLiteral("http://provider.test/"));
        // Without a catalogue service only the subscriptions are made.
        TestSupport::run(m_live.startLoading());
        m_live.applyCatalogState(catalogue());
        QmlScene& scene = show(language, size);
        EXPECT_TRUE(QmlScene::until([&scene] { return scene.focusedName() == "categoryRow0"; }));
        return scene;
    }
    // The large catalogue listed, its index built wherever the controller builds it.
    QmlScene& showLargeCatalogue(const QString& language)
    {
        m_world.signInPlaylist(QStringLiteral("http://provider.test/"));
        TestSupport::run(m_live.startLoading());
        m_live.applyCatalogState(largeCatalogue());
        QmlScene& scene = show(language);
        EXPECT_TRUE(QmlScene::until([this] { return m_live.channelModel()->count() == kLargeChannels; }));
        return scene;
    }
    QString focused() const { return m_scene->focusedName(); }
    bool focusBecomes(const char* name) const
    {
        return QmlScene::until([this, name] { return focused() == QLatin1String(name); });
    }
    // Moves the focus down the category list to the row.
    void focusCategoryRow(int row)
    {
        for (int i = 0; i < row; ++i)
            m_scene->press(Qt::Key_Down);
        ASSERT_TRUE(focusBecomes(QStringLiteral("categoryRow%1").arg(row).toLatin1()));
    }

    std::vector<std::shared_ptr<FakeMediaPlayer>> m_players;
    LiveTestWorld m_world{LiveTestWorld::PlayerRoute::bare};
    LiveTvController& m_live = m_world.live;
    Navigator& m_navigator = m_world.navigator;
    std::unique_ptr<QmlScene> m_scene;
};

class LiveTvScreenLanguageTest : public LiveTvScreenTest, public ::testing::WithParamInterface<const char*> {};

// Rows: recent, favourites, all channels, News, Sport, Kids.
TEST_P(LiveTvScreenLanguageTest, ArrowsMoveBetweenThePanesAndTheRowsInBothLanguages)
{
    LibraryService& library = *m_world.library;
    TestSupport::run(library.addRecentChannel(3, QStringLiteral("Gamma Sport"), std::nullopt));
    TestSupport::run(library.addRecentChannel(4, QStringLiteral("Delta Sport"), std::nullopt));
    QmlScene& scene = showCatalogue(QString::fromLatin1(GetParam()));
    // The panes run left to right in both languages.
    EXPECT_LT(scene.find("categoriesPane")->mapToScene({}).x(), scene.find("channelsPane")->mapToScene({}).x());
    EXPECT_LT(scene.find("channelsPane")->mapToScene({}).x(), scene.find("previewPane")->mapToScene({}).x());

    scene.press(Qt::Key_Up);
    EXPECT_TRUE(focusBecomes("searchPill"));
    EXPECT_EQ(scene.focused()->parentItem()->objectName(), "categorySearch");
    scene.press(Qt::Key_Down);
    ASSERT_TRUE(focusBecomes("categoryRow0"));

    // Choosing "Recently watched" carries the focus to its first channel.
    scene.press(Qt::Key_Return);
    ASSERT_TRUE(focusBecomes("channelRow0"));
    EXPECT_EQ(m_live.selectedCategoryId(), "__recent__");
    EXPECT_EQ(m_live.channelModel()->count(), 2);
    // A channel without a number shows its place in the list.
    EXPECT_EQ(scene.find("channelRow1")->findChild<QQuickItem*>("channelNumber")->property("text").toString(),
              "2");

    scene.press(Qt::Key_Down);
    ASSERT_TRUE(focusBecomes("channelRow1"));
    scene.press(Qt::Key_Left);
    EXPECT_TRUE(focusBecomes("categoryRow0")) << "the selected category";
    // All channels is selected without the focus going anywhere else first.
    focusCategoryRow(2);
    scene.press(Qt::Key_Return);
    ASSERT_TRUE(focusBecomes("channelRow0"));
    scene.press(Qt::Key_Left);
    EXPECT_TRUE(focusBecomes("categoryRow2")) << "the selected category, not the first";

    // Right reaches the preview, not the sort button above the list; Left from the preview goes
    // to the first channel.
    scene.press(Qt::Key_Right);
    ASSERT_TRUE(QmlScene::until([this] { return focused().startsWith("channelRow"); }));
    scene.press(Qt::Key_Right);
    EXPECT_TRUE(focusBecomes("previewVideo")) << focused().toStdString();
    scene.find("previewFavourite")->forceActiveFocus();
    scene.press(Qt::Key_Left);
    EXPECT_TRUE(focusBecomes("channelRow0"));
}

TEST_P(LiveTvScreenLanguageTest, SelectPreviewsARowAndSelectAgainPlaysItFullScreen)
{
    QmlScene& scene = showCatalogue(QString::fromLatin1(GetParam()));
    scene.press(Qt::Key_Right);
    ASSERT_TRUE(focused().startsWith("channelRow")) << focused().toStdString();
    scene.find("channelRow1")->forceActiveFocus();
    scene.press(Qt::Key_Return);
    ASSERT_TRUE(QmlScene::until([this] { return m_live.preview()->ready(); }));
    EXPECT_EQ(m_world.previewedChannelId(), m_live.channelModel()->channels()[1].id);
    EXPECT_EQ(scene.find("previewName")->property("text").toString(), m_live.channelModel()->channels()[1].name);
    EXPECT_EQ(m_navigator.currentRoute(), RouteNames::kLiveTv);

    scene.press(Qt::Key_Return);
    EXPECT_TRUE(QmlScene::until([this] { return m_navigator.currentRoute() == RouteNames::kPlayer; }));
    EXPECT_EQ(m_players.size(), 1u) << "the preview's player goes full screen";
}

// Deleting the category search back to empty brings the rows back without taking the focus from
// the field: it stays open and the next keys still type into it.
TEST_P(LiveTvScreenLanguageTest, ClearingTheCategorySearchKeepsTheFieldTyping)
{
    QmlScene& scene = showCatalogue(QString::fromLatin1(GetParam()));
    scene.press(Qt::Key_Up);
    ASSERT_TRUE(focusBecomes("searchPill"));
    scene.press(Qt::Key_Return);
    ASSERT_TRUE(focusBecomes("searchEdit"));
    QTest::keyClick(&scene.window, 's');
    QTest::keyClick(&scene.window, 'p');
    QQuickItem* pane = scene.find("categoriesPane");
    ASSERT_TRUE(QmlScene::until([pane] { return pane->property("query").toString() == "sp"; }));
    scene.press(Qt::Key_Backspace);
    scene.press(Qt::Key_Backspace);
    ASSERT_TRUE(QmlScene::until([pane] { return pane->property("query").toString().isEmpty(); }));
    // Recently watched, favourites, all channels and the three categories.
    QQuickItem* list = scene.find("categoryList");
    ASSERT_TRUE(QmlScene::until([list] { return list->property("count").toInt() == 6; }));
    m_scene->window.grabWindow();
    EXPECT_EQ(focused(), "searchEdit");
    EXPECT_TRUE(scene.find("categorySearch")->property("expanded").toBool());
    QTest::keyClick(&scene.window, 'k');
    EXPECT_TRUE(QmlScene::until([pane] { return pane->property("query").toString() == "k"; }));
}

// The colour a row's part is drawn in: its border where it has one, else its fill.
QColor markColour(QQuickItem* row, const char* part)
{
    auto* mark = row->findChild<QQuickItem*>(QString::fromLatin1(part));
    if (!mark)
        return {};
    auto* border = mark->property("border").value<QObject*>();
    return border->property("width").toReal() > 0 ? border->property("color").value<QColor>()
                                                  : mark->property("color").value<QColor>();
}

// The focused row and the selected row never look alike: the focus ring is of another colour than
// the selection's mark, in the channel list and the category list, also on the selected row
// itself; and the focused row shows whole in its pane at the smallest and the largest window.
TEST_P(LiveTvScreenLanguageTest, TheFocusedRowLooksUnlikeTheSelectedOne)
{
    showCatalogue(QString::fromLatin1(GetParam()));
    for (const QSize size : {QSize{900, 540}, QSize{1920, 1080}}) {
        QmlScene& scene = show(QString::fromLatin1(GetParam()), size);
        ASSERT_TRUE(QmlScene::until([&scene] { return scene.contains("channelRow1"); }));
        const std::string where = std::to_string(size.width());
        for (const char* list : {"channelRow", "categoryRow"}) {
            const QByteArray selectedName = QByteArray(list) + (QByteArray(list) == "channelRow" ? "0" : "2");
            const QByteArray otherName = QByteArray(list) + "1";
            if (QByteArray(list) == "categoryRow") {
                // All channels is selected.
                scene.find("categoryRow2")->forceActiveFocus();
                scene.press(Qt::Key_Return);
                ASSERT_TRUE(focusBecomes("channelRow0"));
            }
            QQuickItem* selected = scene.find(selectedName.constData());
            QQuickItem* other = scene.find(otherName.constData());
            ASSERT_TRUE(selected->property("selected").toBool()) << list;
            other->forceActiveFocus();
            ASSERT_TRUE(QmlScene::until([other] { return other->property("focused").toBool(); }));
            const QColor ring = markColour(other, "focusRing");
            EXPECT_NE(ring, markColour(selected, "selectionMark")) << where << " " << list;
            EXPECT_NE(ring, markColour(other, "selectionMark")) << where << " " << list;
            EXPECT_EQ(cutsOfFocusLook(other).join("; ").toStdString(), "") << where << " " << list;
            selected->forceActiveFocus();
            ASSERT_TRUE(QmlScene::until([selected] { return selected->property("focused").toBool(); }));
            EXPECT_NE(markColour(selected, "focusRing"), markColour(selected, "selectionMark"))
                << where << " " << list;
        }
    }
}

// Below the preview's last control lies no control of its own: Down goes back to the previewed
// channel's row, not to the row that happens to lie lower on the page.
TEST_P(LiveTvScreenLanguageTest, DownFromTheFavouriteButtonGoesBackToThePreviewedRow)
{
    QmlScene& scene = showLargeCatalogue(QString::fromLatin1(GetParam()));
    ASSERT_TRUE(scene.focusListRow(scene.find("channelList"), 2));
    scene.press(Qt::Key_Return);
    ASSERT_TRUE(QmlScene::until([&scene] { return scene.find("channelRow2")->property("selected").toBool(); }));
    scene.press(Qt::Key_Right);
    ASSERT_TRUE(focusBecomes("previewVideo")) << focused().toStdString();
    scene.press(Qt::Key_Down);
    ASSERT_TRUE(focusBecomes("previewFavourite")) << focused().toStdString();
    scene.press(Qt::Key_Down);
    EXPECT_TRUE(focusBecomes("channelRow2")) << focused().toStdString();
}

INSTANTIATE_TEST_SUITE_P(Languages, LiveTvScreenLanguageTest, ::testing::Values("en", "ar"));

TEST_F(LiveTvScreenTest, ArabicShowsTheTranslatedLabels)
{
    QmlScene& scene = showCatalogue(QStringLiteral("ar"));
    EXPECT_EQ(scene.find("categoryRow2")->findChild<QQuickItem*>("categoryLabel")->property("text").toString(),
              Translator::instance().tr(QStringLiteral("live.all_channels")));
    EXPECT_NE(Translator::instance().tr(QStringLiteral("live.all_channels")), QStringLiteral("All channels"));
}

struct WidthCase {
    int width;
    double categoriesWidth;
};

void PrintTo(const WidthCase& width, std::ostream* os)
{
    *os << width.width << " px";
}

class LiveTvScreenWidthTest : public LiveTvScreenTest, public ::testing::WithParamInterface<WidthCase> {};

TEST_P(LiveTvScreenWidthTest, TheCategoriesPaneNarrowsBelow760)
{
    QmlScene& scene = showCatalogue(QStringLiteral("en"), QSize(GetParam().width, 720));
    EXPECT_EQ(scene.find("categoriesPane")->width(), GetParam().categoriesWidth);
}

INSTANTIATE_TEST_SUITE_P(Widths, LiveTvScreenWidthTest,
                         ::testing::Values(WidthCase{759, 130}, WidthCase{760, 210}, WidthCase{1280, 210}));

TEST_F(LiveTvScreenTest, EscapeOnTheChannelSearchClearsItAndFocusesTheFirstChannel)
{
    QmlScene& scene = showCatalogue();
    m_live.setSearchText(QStringLiteral("sport"));
    ASSERT_EQ(m_live.channelModel()->count(), 2);
    QQuickItem* pill = scene.find("channelSearch")->findChild<QQuickItem*>("searchPill");
    // The field itself holds the text the user typed.
    pill->forceActiveFocus();
    scene.press(Qt::Key_Return);
    ASSERT_TRUE(focusBecomes("searchEdit"));
    for (const char letter : std::string("sport"))
        QTest::keyClick(&scene.window, letter);
    scene.press(Qt::Key_Return);
    ASSERT_TRUE(focusBecomes("searchPill"));

    scene.press(Qt::Key_Escape);
    EXPECT_TRUE(focusBecomes("channelRow0"));
    EXPECT_TRUE(m_live.searchText().isEmpty());
    EXPECT_EQ(m_live.channelModel()->count(), 5);
}

TEST_F(LiveTvScreenTest, FavouriteButtonMarksTheRowAndCountsAtOnce)
{
    QmlScene& scene = showCatalogue();
    QQuickItem* button = scene.find("previewFavourite");
    scene.click(button);
    const qint64 selected = m_live.selectedChannel()->id;
    ASSERT_TRUE(QmlScene::until([this, selected] { return m_live.isFavourite(selected); }));
    const int row = m_live.channelModel()->rowOf(selected);
    EXPECT_TRUE(QmlScene::until([&] {
        return scene.find(QStringLiteral("channelRow%1").arg(row).toLatin1())
            ->findChild<QQuickItem*>("favouriteMark")
            ->isVisible();
    }));
    EXPECT_EQ(button->findChild<QQuickItem*>("favouriteLabel")->property("text").toString(),
              Translator::instance().tr(QStringLiteral("live.favorited")));
    EXPECT_EQ(
        m_live.categoryModel()->data(m_live.categoryModel()->index(1), LiveCategoryListModel::ChannelCountRole),
        1);
}

TEST_F(LiveTvScreenTest, PreviewingARowMarksItSelectedAndClearsTheMarkOfTheOneBefore)
{
    QmlScene& scene = showCatalogue();
    QQuickItem* first = scene.find("channelRow0");
    EXPECT_TRUE(first->property("selected").toBool());
    QQuickItem* second = scene.find("channelRow1");
    EXPECT_FALSE(second->property("selected").toBool());

    second->forceActiveFocus();
    scene.press(Qt::Key_Return);
    EXPECT_TRUE(QmlScene::until([second] { return second->property("selected").toBool(); }));
    EXPECT_FALSE(first->property("selected").toBool());
}

TEST_F(LiveTvScreenTest, NobodySignedInShowsTheErrorState)
{
    TestSupport::run(m_live.startLoading());
    QmlScene& scene = show();
    EXPECT_TRUE(scene.find("livePanes")->isVisible());
    EXPECT_EQ(scene.find("channelsMessage")->property("text").toString(),
              Translator::instance().tr(QStringLiteral("live.load_error")));
}

} // namespace

namespace {
struct BurstCase {
    const char* language;
    const char* list;
    const char* rowPrefix;
    int start;
};

void PrintTo(const BurstCase& burst, std::ostream* os)
{
    *os << burst.list << " " << burst.language;
}

class LiveTvBurstTest : public LiveTvScreenTest, public ::testing::WithParamInterface<BurstCase> {};

// Arrows held down (100 a second) on a long list outrun its scrolling: each still moves exactly one
// row and none takes the focus out of the list while it has rows that way.
TEST_P(LiveTvBurstTest, ThreeHundredArrowsMoveThreeHundredRowsAndStayInTheList)
{
    const BurstCase& c = GetParam();
    QmlScene& scene = showLargeCatalogue(QString::fromLatin1(c.language));
    QQuickItem* list = scene.find(c.list);
    ASSERT_TRUE(scene.focusListRow(list, c.start));
    for (const auto& [key, row] : {std::pair{Qt::Key_Up, c.start - 300}, std::pair{Qt::Key_Down, c.start}}) {
        scene.burst(key, 300);
        EXPECT_EQ(focused().toStdString(),
                  QStringLiteral("%1%2").arg(QLatin1String(c.rowPrefix)).arg(row).toStdString());
        ASSERT_TRUE(list->isAncestorOf(scene.focused())) << focused().toStdString();
    }
}

// 503 category rows: the three of the library, then the catalogue's 500.
INSTANTIATE_TEST_SUITE_P(Lists, LiveTvBurstTest,
                         ::testing::Values(BurstCase{"en", "channelList", "channelRow", 1000},
                                           BurstCase{"ar", "channelList", "channelRow", 1000},
                                           BurstCase{"en", "categoryList", "categoryRow", 400},
                                           BurstCase{"ar", "categoryList", "categoryRow", 400}));

// The live catalogue in memory as the program holds it: downloaded from the fake provider over
// loopback, indexed by the shared cache as it arrived.
class LiveTvOpeningTest : public LiveTvScreenTest {
protected:
    static constexpr int kChannels = 5000;

    LiveTvOpeningTest()
    {
        m_provider.start();
        m_provider.setAccount("user", "pass");
        QDir().mkpath(m_dir.filePath("cache"));
        ServiceRegistry& services = ServiceRegistry::instance();
        m_cache = &services.put(std::make_unique<CatalogCacheStore>(m_dir.filePath("cache"), QByteArray(32, 'k')));
        m_catalogue = &services.put(
            std::make_unique<LiveCatalogService>(*m_cache, services.get<ProviderService>(), *m_world.credentials));
        m_index = &services.put(std::make_unique<LiveChannelIndexCache>());
        m_world.credentials->setCredentials(std::make_shared<StreamCredentials>(
            StreamCredentials{QString::fromStdString(m_provider.baseUrl()), "user", "pass", SourceType::xtream}));
    }
    ~LiveTvOpeningTest() override
    {
        m_scene.reset();
        TestSupport::waitUntil([this] { return !m_catalogue->isBusy(); });
        HttpClient::clearConnectionCache();
    }

    // A controller as the route makes it: registered, so its init hook runs before the page.
    std::unique_ptr<LiveTvController> open()
    {
        auto controller = std::make_unique<LiveTvController>();
        controller->init();
        return controller;
    }
    // What the page's first frame shows: the channel rows, not the loading view.
    bool firstFrameListsChannels() const
    {
        return m_scene->find("livePanes")->isVisible() && !m_scene->find("liveLoading")->isVisible() &&
               m_scene->find("channelRow0")->isVisible();
    }

    FakeProvider m_provider{FakeCatalogueOptions{.liveCount = kChannels}};
    QTemporaryDir m_dir;
    CatalogCacheStore* m_cache = nullptr;
    LiveCatalogService* m_catalogue = nullptr;
    LiveChannelIndexCache* m_index = nullptr;
};

TEST_F(LiveTvOpeningTest, WithTheCatalogueInMemoryEveryOpeningListsTheChannelsInItsFirstFrame)
{
    TestSupport::run(m_catalogue->load());
    ASSERT_EQ(m_catalogue->state().channels.size(), kChannels);
    // The index is built off the event loop as the catalogue arrives.
    ASSERT_TRUE(QmlScene::until([this] { return m_index->readyIndex(m_catalogue->state().channels) != nullptr; }));
    for (int opening = 1; opening <= 2; ++opening) {
        std::unique_ptr<LiveTvController> controller = open();
        EXPECT_FALSE(controller->loading()) << "opening " << opening;
        EXPECT_EQ(controller->channelModel()->count(), kChannels) << "opening " << opening;
        showWith(*controller);
        EXPECT_TRUE(firstFrameListsChannels()) << "opening " << opening;
        // The ready hook's load finds the same catalogue: the rows and the focus on them stay.
        QQuickItem* firstRow = m_scene->find("categoryRow0");
        ASSERT_TRUE(QmlScene::until([this] { return focused() == "categoryRow0"; }));
        controller->ready();
        ASSERT_TRUE(QmlScene::until([this] { return !m_catalogue->isBusy(); }));
        EXPECT_EQ(m_scene->find("categoryRow0"), firstRow) << "opening " << opening;
        EXPECT_EQ(focused(), "categoryRow0") << "opening " << opening;
        m_scene.reset();
        controller->close();
    }
}

// A catalogue that is still being indexed: with nothing listed yet the page waits in its loading
// view; a refresh keeps the rows listed before until the new ones are indexed.
TEST_F(LiveTvOpeningTest, ACatalogueStillBeingIndexedShowsTheLoadingViewOnlyWhenNothingIsListed)
{
    LiveTvController controller;
    TestSupport::run(m_catalogue->load());
    // Fresh lists of the same channels: each needs an index of its own.
    const auto freshState = [this] {
        LiveCatalogState state = m_catalogue->state();
        state.channels = QList<LiveChannel>(state.channels.cbegin(), state.channels.cend());
        return state;
    };
    controller.applyCatalogState(freshState());
    // The worker may finish before the controller waits for it; then the rows are listed at once.
    // Either way the loading view shows exactly while nothing is listed.
    EXPECT_EQ(controller.loading(), controller.channelModel()->count() == 0);
    ASSERT_TRUE(QmlScene::until([&] { return !controller.loading(); }));
    EXPECT_EQ(controller.channelModel()->count(), kChannels);

    QSignalSpy loadingChanges(&controller, &LiveTvController::loadingChanged);
    const LiveCatalogState refreshed = freshState();
    controller.applyCatalogState(refreshed);
    EXPECT_EQ(controller.channelModel()->count(), kChannels) << "the rows before stay";
    ASSERT_TRUE(QmlScene::until([&] { return controller.channels().isSharedWith(refreshed.channels); }));
    EXPECT_EQ(loadingChanges.count(), 0);
    controller.close();
}
} // namespace

// The live TV page walked by Tab and the arrows from the categories: the focused control can
// always be seen.
class LiveTvFocusWalkTest : public LiveTvScreenTest, public ::testing::WithParamInterface<FocusWalkWindow> {};

TEST_P(LiveTvFocusWalkTest, ThePanes)
{
    QmlScene& scene = showCatalogue(QString::fromLatin1(GetParam().language), GetParam().size);
    const QStringList faults = FocusVisibility(scene).walk();
    EXPECT_TRUE(faults.isEmpty()) << faults.join('\n').toStdString();
}

INSTANTIATE_TEST_SUITE_P(Windows, LiveTvFocusWalkTest, focusWalkWindows(), focusWalkLabel);
