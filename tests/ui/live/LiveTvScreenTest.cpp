#include "../QmlScene.h"

#include "LiveTestWorld.h"

#include "FakeMediaPlayer.h"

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
        m_scene = std::make_unique<QmlScene>("", size, language);
        // Made as the navigator makes it: the page has its controller from its start.
        QQmlComponent page(&m_scene->engine, QUrl(QStringLiteral("qrc:/Brelt/ui/live/LiveTvScreen.qml")));
        auto* screen = qobject_cast<QQuickItem*>(page.createWithInitialProperties(
            {{QStringLiteral("objectName"), QStringLiteral("screen")},
             {QStringLiteral("controller"), QVariant::fromValue(static_cast<QObject*>(&m_live))}}));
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
