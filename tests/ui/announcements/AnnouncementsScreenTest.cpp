/*
 * Drives the announcements page in a real window, with the service loading from a scripted
 * backend. A test scripts the reply, may load the service beforehand so that the page opens on a
 * cached list, then calls show() and waits for the service or the page to reach a state. Service
 * and page change at different moments, so most checks after a load poll instead of reading once.
 */
#include "../QmlScene.h"
#include "../home/HomeTestStack.h"
#include "../home/InstalledTranslations.h"

#include "ui/shell/AppTheme.h"

#include <gtest/gtest.h>

namespace {
const char kScene[] = R"(AnnouncementsScreen { objectName: "page"; anchors.fill: parent })";
// The creation times run against the pinning: id 3 is the oldest but comes first as pinned, then
// id 2 (20), then id 1 (10).
const char kThree[] = R"([{"id":1,"title":"Old","body":"First","created_at":10},
    {"id":2,"title":"","body":"No title","created_at":20},
    {"id":3,"title":"Pinned","severity":"critical","pinned":true,"created_at":5}])";

// The announcements page offscreen over the real announcements service and the fake backend.
class AnnouncementsScreenTest : public ::testing::TestWithParam<const char*> {
protected:
    void show() { m_scene = std::make_unique<QmlScene>(kScene, QSize{1280, 720}, GetParam()); }
    QQuickItem* item(const char* name) const { return m_scene->find(name); }
    bool shown(const char* name) const { return item(name)->isVisible(); }
    QString text(const char* name) const { return item(name)->property("text").toString(); }
    // A failed ASSERT leaves only this helper, so the calling test goes on to its own checks.
    void settle()
    {
        ASSERT_TRUE(QmlScene::until([this] { return !s.announcements->loading(); }));
    }

    InstalledTranslations m_translations;
    HomeTestStack s;
    // Declared last so that it is destroyed first: the page goes while the service and backend it
    // uses still exist.
    std::unique_ptr<QmlScene> m_scene;
};
} // namespace

TEST_P(AnnouncementsScreenTest, AFirstVisitWithoutBackendShowsTheSkeletonThenTheError)
{
    s.backend.script("GET /announcements", FakeBackendRule{503, std::nullopt, "", 100, false, -1});
    show();
    EXPECT_TRUE(shown("announcementSkeleton"));
    settle();
    // The end of loading does not promise that the page has already swapped its items, so the
    // message is waited for separately.
    ASSERT_TRUE(QmlScene::until([this] { return shown("announcementMessage"); }));
    EXPECT_FALSE(shown("announcementSkeleton"));
    EXPECT_EQ(text("announcementMessage"), translate("announcements.load_error"));
}

TEST_P(AnnouncementsScreenTest, AnEmptyListSaysSoAndLeavesNothingUnread)
{
    s.serveAnnouncements("[]");
    show();
    settle();
    ASSERT_TRUE(QmlScene::until([this] { return shown("announcementMessage"); }));
    EXPECT_EQ(text("announcementMessage"), translate("announcements.empty"));
    EXPECT_EQ(s.announcements->unreadCount(), 0);
}

TEST_P(AnnouncementsScreenTest, TheListIsMarkedReadAndItsCardsAreWalkedByArrows)
{
    s.serveAnnouncements(kThree);
    // Loading first gives three unread before the page exists, so the drop to zero can only come
    // after it opens.
    TestSupport::run(s.announcements->load());
    ASSERT_EQ(s.announcements->unreadCount(), 3);
    show();
    ASSERT_TRUE(QmlScene::until([this] { return s.announcements->unreadCount() == 0; }));
    ASSERT_TRUE(shown("announcementList"));

    // Pinned first, then the newest; an untitled one is listed under the page's title.
    QQuickItem* pinned = item("announcementCard_0");
    EXPECT_EQ(pinned->property("title").toString(), "Pinned");
    EXPECT_TRUE(pinned->property("pinned").toBool());
    // Critical severity gives the danger colour; id 1, the last card, has no severity and gets the
    // primary one.
    EXPECT_EQ(pinned->property("levelColor").value<QColor>(), AppTheme::instance().danger());
    EXPECT_EQ(item("announcementCard_1")->property("title").toString(), translate("nav.announcements"));
    EXPECT_EQ(item("announcementCard_2")->property("levelColor").value<QColor>(), AppTheme::instance().primary());

    item("announcementCard_0")->forceActiveFocus();
    m_scene->press(Qt::Key_Down);
    EXPECT_EQ(m_scene->focusedName(), "announcementCard_1");
    m_scene->press(Qt::Key_Down);
    EXPECT_EQ(m_scene->focusedName(), "announcementCard_2");
}

// The page opens with its first control focused, so the first Down reaches the first card.
TEST_P(AnnouncementsScreenTest, TheFirstDownReachesTheFirstCard)
{
    s.serveAnnouncements(kThree);
    TestSupport::run(s.announcements->load());
    show();
    ASSERT_TRUE(
        QmlScene::until([this] { return shown("announcementList") && !m_scene->focusedName().isEmpty(); }));
    EXPECT_EQ(m_scene->focusedName(), "playlistButton");
    m_scene->press(Qt::Key_Down);
    EXPECT_EQ(m_scene->focusedName(), "announcementCard_0");
    settle();
}

TEST_P(AnnouncementsScreenTest, LeavingBeforeTheReloadEndsKeepsTheBadge)
{
    s.serveAnnouncements(kThree);
    TestSupport::run(s.announcements->load());
    // Scripted after the first load, so it governs the reload that the page starts on opening.
    s.backend.script("GET /announcements", FakeBackendRule{200, std::nullopt, "", 200, false, 1});
    show();
    ASSERT_TRUE(s.announcements->loading());
    EXPECT_TRUE(shown("announcementList")) << "the cached list shows while it reloads";
    // The page goes in mid-reload. settle() then needs only the service, and the finished reload
    // must not mark anything read.
    m_scene.reset();
    settle();
    EXPECT_EQ(s.announcements->unreadCount(), 3);
}

// Each test runs in both languages, which is why expected texts go through translate().
INSTANTIATE_TEST_SUITE_P(Languages, AnnouncementsScreenTest, ::testing::Values("en", "ar"));
