/*
 * Opens the movie page and the series page over DetailTestWorld, waits for the details and for the
 * focus to reach the play button, then lets FocusVisibility walk the page and collect faults. Each
 * test runs once per entry of focusWalkWindows, which supplies the window size and the language.
 */
#include "../FocusVisibility.h"
#include "../QmlScene.h"
#include "../home/InstalledTranslations.h"
#include "DetailTestWorld.h"

namespace {
// The movie and series pages walked by Tab and the arrows once their details are in: the focused
// control can always be seen.
class DetailFocusWalkTest : public DetailTestWorld, public ::testing::WithParamInterface<FocusWalkWindow> {
protected:
    // The page name is spliced into QML source, so it must be a type the scene can load. The
    // returned scene belongs to the fixture and lasts until the next call.
    template <typename Controller> QmlScene& show(const char* page, Controller* controller)
    {
        m_scene = std::make_unique<QmlScene>(QByteArray("required property var pageController\n") + page +
                                                 " { anchors.fill: parent; controller: pageController }",
                                             GetParam().size, GetParam().language,
                                             QVariantMap{{"pageController", QVariant::fromValue(controller)}});
        return *m_scene;
    }
    bool shown(const char* name) const { return m_scene->find(name)->isVisible(); }

    InstalledTranslations m_translations;
    // Destroyed with this class's members, before the DetailTestWorld destructor clears the
    // registry the controller was found in.
    std::unique_ptr<QmlScene> m_scene;
};
} // namespace

TEST_P(DetailFocusWalkTest, TheMoviePage)
{
    auto* controller = open<MovieDetailController>(RouteNames::kMovieDetail,
                                                   QVariant::fromValue(item(VodKind::movie, 5, "Tile title")));
    QmlScene& scene = show("MovieDetailScreen", controller);
    // Controls that appear with the details have to be in place first, or the walk would cover an
    // unfinished page.
    ASSERT_TRUE(QmlScene::until([this] { return shown("movieSections") && shown("movieTrailer"); }));
    ASSERT_TRUE(QmlScene::until([&] { return scene.focusedName() == "moviePlay"; }));
    const QStringList faults = FocusVisibility(scene).walk();
    EXPECT_TRUE(faults.isEmpty()) << faults.join('\n').toStdString();
}

TEST_P(DetailFocusWalkTest, TheSeriesPage)
{
    auto* controller = open<SeriesDetailController>(RouteNames::kSeriesDetail,
                                                    QVariant::fromValue(item(VodKind::series, 3, "Show")));
    QmlScene& scene = show("SeriesDetailScreen", controller);
    ASSERT_TRUE(QmlScene::until([this] { return shown("episodeList") && shown("seriesActions"); }));
    ASSERT_TRUE(QmlScene::until([&] { return scene.focusedName() == "seriesPlay"; }));
    const QStringList faults = FocusVisibility(scene).walk();
    EXPECT_TRUE(faults.isEmpty()) << faults.join('\n').toStdString();
}

INSTANTIATE_TEST_SUITE_P(Windows, DetailFocusWalkTest, focusWalkWindows(), focusWalkLabel);
