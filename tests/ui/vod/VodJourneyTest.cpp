// The movie hub, its detail pages and the folder manager as the application shows them: the root
// view with the program's route table over the real services and the fake provider, offscreen,
// driven by keys in both languages.
#include "../AppRoutesWithoutSplash.h"
#include "../QmlScene.h"
#include "VodTestWorld.h"

#include "../home/InstalledTranslations.h"
#include "core/AppEnvironment.h"
#include "core/AppRoutes.h"
#include "core/RootApp.h"
#include "platform/navigation/OverlayHost.h"
#include "ui/vod/FolderScreenArgs.h"
#include "ui/vod/MoveToFolderButtonState.h"

#include <QQuickWindow>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {

// Where a movie is opened from: a card of the "all" page's first rail, or a tile of a category's
// grid one along and one row down.
enum class Start { rail, grid };

struct Journey {
    const char* language;
    Start start;
};

void PrintTo(const Journey& journey, std::ostream* os)
{
    *os << journey.language << (journey.start == Start::rail ? " rail" : " grid");
}

// The QML engine's reports of a binding or handler that read something not there.
QStringList g_scriptErrors;
QtMessageHandler g_nextHandler = nullptr;

void noteScriptErrors(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    static const QRegularExpression fault(QStringLiteral("\\b(TypeError|ReferenceError)\\b"));
    if (fault.match(text).hasMatch())
        g_scriptErrors.append(text);
    if (g_nextHandler)
        g_nextHandler(type, context, text);
}

class VodPagesTest : public ::testing::Test {
protected:
    explicit VodPagesTest(const char* language) : m_language(QString::fromLatin1(language))
    {
        g_scriptErrors.clear();
        g_nextHandler = qInstallMessageHandler(noteScriptErrors);
        QmlScene::loadShippedFonts();
        Translator::instance().setLanguage(m_language);
        m_engine.addImportPath(QStringLiteral("qrc:/"));
        m_window.resize(1280, 720);
        m_window.show();
        m_window.requestActivate();
        TestSupport::waitUntil([this] { return m_window.isExposed() && m_window.isActive(); });
        m_environment.window = &m_window;
        m_environment.qmlEngine = &m_engine;
        RootApp::build(m_environment, appRoutesWithoutSplash());
    }
    ~VodPagesTest() override
    {
        while (OverlayHost::instance().back()) {
        }
        RootApp::reset();
        Translator::instance().setLanguage(QStringLiteral("en"));
        qInstallMessageHandler(g_nextHandler);
        // Pages leave the stack while their controllers close: none reads one that is gone.
        EXPECT_TRUE(g_scriptErrors.isEmpty()) << g_scriptErrors.join(QLatin1Char('\n')).toStdString();
    }

    QQuickItem* focused() const { return m_window.activeFocusItem(); }
    // The named text field around the focused text input, else the focused control itself.
    QString focusedName() const
    {
        QQuickItem* item = focused();
        if (item && item->objectName() == QLatin1String("loginField"))
            return item->parentItem()->objectName();
        return item ? item->objectName() : QString();
    }
    bool focusOn(const QString& name) const
    {
        return QmlScene::until([&] { return focusedName() == name; });
    }
    // The item on the focused grid tile; -1 when no tile has the focus.
    qint64 focusedItemId() const
    {
        QQuickItem* item = focused();
        return item && item->objectName().startsWith("vodTile") ? item->property("itemId").toLongLong() : -1;
    }
    void press(int key) { QTest::keyClick(&m_window, Qt::Key(key)); }
    QQuickItem* item(const char* name) const
    {
        return QmlScene::findInTree(m_window.contentItem(), QString::fromLatin1(name));
    }
    // A primary click on the named item, once it is there, in its middle or this far in from its
    // left edge.
    void click(const char* name, std::optional<qreal> fromLeft = std::nullopt)
    {
        ASSERT_TRUE(QmlScene::until([&] { return item(name) && item(name)->isVisible(); })) << name;
        QQuickItem* target = item(name);
        const QPointF at =
            target->mapToScene(QPointF(fromLeft.value_or(target->width() / 2), target->height() / 2));
        QTest::mouseClick(&m_window, Qt::LeftButton, Qt::NoModifier, at.toPoint());
    }
    void type(const char* text)
    {
        for (const char* c = text; *c; ++c)
            QTest::keyClick(&m_window, *c);
    }
    int forward() const { return rightToLeft() ? Qt::Key_Left : Qt::Key_Right; }
    bool rightToLeft() const { return m_language == "ar"; }
    QString route() const { return RootApp::navigator().currentRoute(); }
    // The page of the route on top of the stack, standing there (its slide in done).
    bool onPage(const QString& name) const
    {
        return TestSupport::waitUntil(
            [&] {
                QQuickItem* page = currentPage();
                return route() == name && page && page->property("routeName").toString() == name &&
                       !page->property("removed").toBool() && page->x() == 0 && page->opacity() == 1.0;
            },
            10000);
    }
    // What stands on top, for a failure's message.
    std::string pageShown() const
    {
        QQuickItem* page = currentPage();
        return route().toStdString() + " shows " +
               (page ? page->property("routeName").toString().toStdString() + " at " + std::to_string(page->x()) +
                           " opacity " + std::to_string(page->opacity())
                     : std::string("nothing"));
    }
    QQuickItem* currentPage() const
    {
        for (QQuickItem* item : m_window.contentItem()->findChildren<QQuickItem*>()) {
            if (item->inherits("QQuickStackView"))
                return item->property("currentItem").value<QQuickItem*>();
        }
        return nullptr;
    }

    // Into the movie hub, its catalogue listed and its first row focused.
    void openHub()
    {
        RootApp::navigator().push(RouteNames::kMovies);
        ASSERT_TRUE(onPage(RouteNames::kMovies));
        ASSERT_TRUE(TestSupport::waitUntil([this] { return focusedName() == "categoryRow0"; }, 15000))
            << focusedName().toStdString();
    }
    // To the card or tile the journey starts from; its name and, for a tile, its item.
    std::pair<QString, qint64> focusStart(Start start)
    {
        if (start == Start::rail) {
            press(forward());
            EXPECT_TRUE(focusOn("recentRailCard0")) << focusedName().toStdString();
            press(forward());
            EXPECT_TRUE(focusOn("recentRailCard1")) << focusedName().toStdString();
            return {focusedName(), -1};
        }
        for (int i = 0; i < 6; ++i)
            press(Qt::Key_Down);
        EXPECT_TRUE(focusOn("categoryRow6")) << focusedName().toStdString();
        press(Qt::Key_Return);
        EXPECT_TRUE(QmlScene::until([this] { return focusedItemId() >= 0; })) << focusedName().toStdString();
        press(forward());
        press(Qt::Key_Down);
        EXPECT_TRUE(QmlScene::until([this] { return focusedName() == "vodTile7"; }))
            << focusedName().toStdString();
        return {focusedName(), focusedItemId()};
    }
    // From a loaded movie page's Play button up to its move-to-folder button.
    void toMoveButton()
    {
        ASSERT_TRUE(onPage(RouteNames::kMovieDetail));
        ASSERT_TRUE(TestSupport::waitUntil([this] { return focusedName() == "moviePlay"; }, 10000))
            << focusedName().toStdString();
        press(Qt::Key_Up);
        ASSERT_TRUE(focusOn("detailBack")) << focusedName().toStdString();
        press(forward());
        ASSERT_TRUE(focusOn("moveToFolder")) << focusedName().toStdString();
    }
    // The picker's last row opens the folder manager, where a folder is made with Enter.
    void makeFolderInTheManager(const char* name)
    {
        press(Qt::Key_Return);
        ASSERT_TRUE(focusOn("pickerRow_0")) << focusedName().toStdString();
        const int rows = int(library().foldersOfKind(MediaKind::movie).size()) + 2;
        for (int i = 1; i < rows; ++i)
            press(Qt::Key_Down);
        const QString manage = QStringLiteral("pickerRow_%1").arg(rows - 1);
        ASSERT_TRUE(focusOn(manage)) << focusedName().toStdString();
        press(Qt::Key_Return);
        ASSERT_TRUE(onPage(RouteNames::kFavouriteFolders));
        ASSERT_TRUE(focusOn("foldersBack")) << focusedName().toStdString();
        press(Qt::Key_Down);
        ASSERT_TRUE(focusOn("newFolderName")) << focusedName().toStdString();
        const qsizetype before = library().folders().size();
        type(name);
        press(Qt::Key_Return);
        ASSERT_TRUE(QmlScene::until([&] { return library().folders().size() == before + 1; }));
        ASSERT_TRUE(focusOn("newFolderName")) << focusedName().toStdString();
    }
    LibraryService& library() const { return *m_services.library; }

    const QString m_language;
    InstalledTranslations m_translations;
    VodTestServices m_services;
    QQuickWindow m_window;
    QQmlEngine m_engine;
    AppEnvironment m_environment;
};

class VodJourneyTest : public VodPagesTest, public ::testing::WithParamInterface<Journey> {
protected:
    VodJourneyTest() : VodPagesTest(GetParam().language) {}

    // Back on the detail page once the folder manager is left, its move button idle again.
    void backOnTheDetailPage()
    {
        ASSERT_TRUE(onPage(RouteNames::kMovieDetail));
        auto* button = item("moveToFolder");
        ASSERT_TRUE(QmlScene::until([&] { return !button->findChild<MoveToFolderButtonState*>()->busy(); }));
    }
    // The picker has closed on the folder made: the button shows it and keeps the focus, and the
    // keys go on from there to the buttons below.
    void expectTheMoveButtonFocusedOnTheFolder()
    {
        ASSERT_TRUE(QmlScene::until([] { return OverlayHost::instance().overlayCount() == 0; }));
        ASSERT_TRUE(
            QmlScene::until([&] { return item("moveToFolderLabel")->property("text").toString() == "Weekend"; }));
        EXPECT_TRUE(focusOn("moveToFolder")) << "went to " << focusedName().toStdString();
        press(Qt::Key_Down);
        EXPECT_TRUE(QmlScene::until([this] {
            return focusedName() == QLatin1String("moviePlay") || focusedName() == QLatin1String("movieTrailer");
        })) << focusedName().toStdString();
    }
};

// A folder made on the way (detail page, picker, folder manager) adds a row to the hub beneath:
// back twice, the hub has the focus on the card or tile that was opened.
TEST_P(VodJourneyTest, BackFromTheFolderManagerAndTheDetailPageFocusesTheOpenedTile)
{
    openHub();
    const auto [start, item] = focusStart(GetParam().start);
    ASSERT_FALSE(start.isEmpty());
    press(Qt::Key_Return);
    toMoveButton();
    makeFolderInTheManager("Weekend");

    press(Qt::Key_Escape);
    ASSERT_TRUE(onPage(RouteNames::kMovieDetail));
    ASSERT_TRUE(focusOn("moveToFolder")) << focusedName().toStdString();
    press(Qt::Key_Escape);
    ASSERT_TRUE(onPage(RouteNames::kMovies));
    EXPECT_TRUE(focusOn(start)) << "went to " << focusedName().toStdString();
    if (item >= 0)
        EXPECT_EQ(focusedItemId(), item);
    // The new folder is listed under the favourites.
    EXPECT_TRUE(QmlScene::until([this] {
        QQuickItem* row = QmlScene::findInTree(m_window.contentItem(), QStringLiteral("categoryRow2"));
        return row && row->property("text").toString() == "Weekend";
    }));
}

// Back from the folder manager, the picker again and a folder chosen: the move button keeps the
// focus and shows the folder; the keys go on from there.
TEST_P(VodJourneyTest, AFolderChosenAfterTheFolderManagerLeavesTheFocusOnTheMoveButton)
{
    openHub();
    focusStart(GetParam().start);
    press(Qt::Key_Return);
    toMoveButton();
    makeFolderInTheManager("Weekend");
    press(Qt::Key_Escape);
    backOnTheDetailPage();
    ASSERT_TRUE(focusOn("moveToFolder")) << focusedName().toStdString();

    press(Qt::Key_Return);
    ASSERT_TRUE(focusOn("pickerRow_0")) << focusedName().toStdString();
    press(Qt::Key_Down);
    ASSERT_TRUE(focusOn("pickerRow_1")) << focusedName().toStdString();
    press(Qt::Key_Return);
    expectTheMoveButtonFocusedOnTheFolder();
}

// The same by the pointer: the move button, the picker's rows, the folder manager's field, button
// and back button clicked.
TEST_P(VodJourneyTest, AFolderChosenByThePointerAfterTheFolderManagerLeavesTheFocusOnTheMoveButton)
{
    openHub();
    focusStart(GetParam().start);
    press(Qt::Key_Return);
    ASSERT_TRUE(onPage(RouteNames::kMovieDetail));
    ASSERT_TRUE(TestSupport::waitUntil([this] { return focusedName() == "moviePlay"; }, 10000))
        << focusedName().toStdString();
    // Clicks land beside the buttons' labels: a press on a label does not reach its button here.
    click("moveToFolder", 6);
    ASSERT_TRUE(QmlScene::until([] { return OverlayHost::instance().overlayCount() == 1; }));
    click("pickerRow_1");
    ASSERT_TRUE(onPage(RouteNames::kFavouriteFolders));
    ASSERT_TRUE(focusOn("foldersBack")) << focusedName().toStdString();
    press(Qt::Key_Down);
    ASSERT_TRUE(focusOn("newFolderName")) << focusedName().toStdString();
    type("Weekend");
    click("newFolderButton", 6);
    ASSERT_TRUE(QmlScene::until([this] { return library().folders().size() == 1; }));
    click("foldersBack");
    backOnTheDetailPage();

    click("moveToFolder", 6);
    ASSERT_TRUE(QmlScene::until([] { return OverlayHost::instance().overlayCount() == 1; }));
    click("pickerRow_1");
    expectTheMoveButtonFocusedOnTheFolder();
}

INSTANTIATE_TEST_SUITE_P(Journeys, VodJourneyTest,
                         ::testing::Values(Journey{"en", Start::grid}, Journey{"ar", Start::grid},
                                           Journey{"en", Start::rail}, Journey{"ar", Start::rail}));

class VodReturnTest : public VodPagesTest, public ::testing::WithParamInterface<const char*> {
protected:
    VodReturnTest() : VodPagesTest(GetParam()) {}

    // Three movies in continue watching, the newest first: 9003, 9002, 9001.
    void startThree()
    {
        for (const qint64 id : {qint64(9001), qint64(9002), qint64(9003)}) {
            m_services.clock.advance(std::chrono::seconds(1));
            TestSupport::run(library().saveProgress(progress(id, 40'000)));
        }
    }
    static WatchProgress progress(qint64 id, qint64 positionMs)
    {
        WatchProgress entry;
        entry.kind = MediaKind::movie;
        entry.id = id;
        entry.title = QStringLiteral("Movie %1").arg(id);
        entry.playableId = id;
        entry.positionMs = positionMs;
        entry.durationMs = 100'000;
        return entry;
    }
    // The focused movie watched to its end while a page that takes the focus stands over the hub
    // where the player would (the folder manager), then that page left.
    void finishUnderCover()
    {
        const qint64 id = focusedItemId();
        ASSERT_GE(id, 0) << focusedName().toStdString();
        RootApp::navigator().push(RouteNames::kFavouriteFolders, QVariant::fromValue(FolderScreenArgs{}));
        ASSERT_TRUE(onPage(RouteNames::kFavouriteFolders)) << pageShown();
        ASSERT_TRUE(focusOn("foldersBack")) << focusedName().toStdString();
        m_services.clock.advance(std::chrono::seconds(1));
        TestSupport::run(library().saveProgress(progress(id, 100'000)));
        press(Qt::Key_Escape);
        ASSERT_TRUE(onPage(RouteNames::kMovies)) << pageShown() << ", focus on " << focusedName().toStdString();
    }
};

// The focused tile of continue watching leaves it while the player is on top: back on the hub the
// focus is on the tile that took its place, else the one before it, else the row.
TEST_P(VodReturnTest, AFinishedMovieLeavesTheFocusOnTheNearestTileElseTheRow)
{
    startThree();
    openHub();
    for (int i = 0; i < 3; ++i)
        press(Qt::Key_Down);
    ASSERT_TRUE(focusOn("categoryRow3")) << focusedName().toStdString();
    press(Qt::Key_Return);
    ASSERT_TRUE(QmlScene::until([this] { return focusedItemId() == 9003; })) << focusedName().toStdString();
    press(forward());
    press(forward());
    ASSERT_TRUE(QmlScene::until([this] { return focusedItemId() == 9001; })) << focusedName().toStdString();

    // The last tile goes: the one before it.
    finishUnderCover();
    EXPECT_TRUE(QmlScene::until([this] { return focusedItemId() == 9002; })) << focusedName().toStdString();
    // The first goes: the one that takes its place.
    press(rightToLeft() ? Qt::Key_Right : Qt::Key_Left);
    ASSERT_TRUE(QmlScene::until([this] { return focusedItemId() == 9003; })) << focusedName().toStdString();
    finishUnderCover();
    EXPECT_TRUE(QmlScene::until([this] { return focusedItemId() == 9002; })) << focusedName().toStdString();
    // The only one goes: the row.
    finishUnderCover();
    EXPECT_TRUE(focusOn("categoryRow3")) << focusedName().toStdString();
    press(Qt::Key_Down);
    EXPECT_TRUE(focusOn("categoryRow4")) << "the keys go on from the row; at " << focusedName().toStdString();
}

INSTANTIATE_TEST_SUITE_P(Languages, VodReturnTest, ::testing::Values("en", "ar"));

} // namespace
