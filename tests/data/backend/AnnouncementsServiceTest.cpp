/*
 * Exercises the announcement reader and the service built on it, from JSON text to popups shown.
 * The first two tests parse literals directly. The fixture tests run a service over a client that
 * talks to a fake backend, with an on-disk store in a temporary directory. That store outlives the
 * service objects, so building a second service stands for an app restart. A test first prepares
 * an answer, then makes a service, which calls init(), then loads.
 */
#include "data/backend/BackendClient.h"
#include "data/backend/announcements/AnnouncementsClient.h"
#include "data/backend/announcements/AnnouncementsService.h"

#include "SingleOriginBackendTest.h"

#include "data/storage/LocalStore.h"
#include "support/TestSupport.h"

#include <QTemporaryDir>

using TestSupport::run;

namespace {
QList<qint64> ids(const QList<Announcement>& items)
{
    QList<qint64> result;
    for (const Announcement& item : items)
        result.append(item.id);
    return result;
}
} // namespace

// Three shapes are accepted: a list under data.announcements, a list directly under data, and a
// bare list. Entry 3 is dropped because its title is empty and its body null. Pinned 1 comes first
// despite its low created_at of 10. Then come the newest, 2 (30) and 4 ("20", a number in text
// form), with 5 last because its date text does not read as a number.
TEST(AnnouncementReadingTest, ListsAreFoundInEveryEnvelopeAndSorted)
{
    const char* list = R"([{"id":1,"title":"old pinned","pinned":true,"created_at":10},
        {"id":2,"title":"new","created_at":30},{"id":3,"title":"","body":null},
        {"id":4,"body":"mid","created_at":"20"},{"id":5,"title":"text date","created_at":"2026-01-01"}])";
    for (const std::string body : {std::string(R"({"data":{"announcements":)") + list + "}}",
                                   std::string(R"({"data":)") + list + "}", std::string(list)}) {
        SCOPED_TRACE(body);
        EXPECT_EQ(ids(AnnouncementsClient::readList(JsonValue::parse(body))), (QList<qint64>{1, 2, 4, 5}));
    }
}

// An empty body is a present value, so "M" from message is not used in its place. Texts are
// trimmed and enum names ignore case, while a blank image_url counts as absent. The string "true"
// does not enable popups; a real boolean is needed.
TEST(AnnouncementReadingTest, WireFieldsFallThroughOnlyOnNull)
{
    const Announcement a = Announcement::fromWire(
        JsonValue::parse(
            R"({"id":"7","title":" T ","body":"","message":"M","severity":" Danger ","image_url":"  ",
            "is_pinned":true,"popup_enabled":"true","popup_frequency":"EVERY"})")
            .object());
    EXPECT_EQ(a.id, 7);
    EXPECT_EQ(a.title, "T");
    EXPECT_EQ(a.body, "");
    EXPECT_EQ(a.level, AnnouncementLevel::critical);
    EXPECT_TRUE(a.pinned);
    EXPECT_EQ(a.imageUrl, std::nullopt);
    EXPECT_FALSE(a.popupEnabled);
    EXPECT_EQ(a.popupFrequency, PopupFrequency::every);
    // When both are given, level wins over type.
    EXPECT_EQ(Announcement::fromWire(JsonValue::parse(R"({"level":"WARN","type":"error"})").object()).level,
              AnnouncementLevel::warning);
    EXPECT_EQ(Announcement::fromJson(a.toJson()), a);
}

class AnnouncementsServiceTest : public SingleOriginBackendTest {
protected:
    void SetUp() override
    {
        SingleOriginBackendTest::SetUp();
        // One second past midnight UTC on day 20,000, so the popup test knows exactly where the
        // day changes.
        m_clock.set(20'000 * AnnouncementsService::kDayMs + 1000);
    }
    std::unique_ptr<AnnouncementsService> makeService()
    {
        auto service = std::make_unique<AnnouncementsService>(m_announcements, *m_store);
        service->init();
        return service;
    }
    void serve(const std::string& list) { m_backend->setAnswer("GET /announcements", R"({"data":)" + list + "}"); }

    // Declared before m_store, whose initializer opens its files in this directory. Members are
    // destroyed in reverse order, so the directory is removed last.
    QTemporaryDir m_dir;
    std::unique_ptr<LocalStore> m_store = run(openLocalBoxes(m_dir.path()));
    AnnouncementsClient m_announcements{m_client};
};

TEST_F(AnnouncementsServiceTest, FailuresKeepTheListAndA404EmptiesIt)
{
    serve(R"([{"id":3,"title":"a"},{"id":7,"title":"b"}])");
    auto service = makeService();
    run(service->load());
    EXPECT_TRUE(service->loaded());
    EXPECT_EQ(service->revision(), 1);

    m_backend->script("GET /announcements", {503, std::nullopt, {}, 0, false, 4});
    run(service->load());
    EXPECT_EQ(service->error(), QString("announcements.load_error"));
    EXPECT_EQ(service->items().size(), 2);
    EXPECT_FALSE(service->loading());
    // A restart shows the stored copy at once.
    EXPECT_EQ(makeService()->items(), service->items());

    // Starts with the two stored items, so the empty list below can only come from the 404. The
    // last check builds one more service to show that the stored copy was emptied too.
    auto fresh = makeService();
    m_backend->script("GET /announcements", {404, std::string("{}"), {}, 0, false, -1});
    run(fresh->load());
    EXPECT_EQ(fresh->error(), std::nullopt);
    EXPECT_TRUE(fresh->items().isEmpty());
    EXPECT_TRUE(makeService()->items().isEmpty());
}

TEST_F(AnnouncementsServiceTest, MarkAllReadOnlyMovesTheLastSeenIdUp)
{
    serve(R"([{"id":3,"title":"a"},{"id":7,"title":"b"},{"id":5,"title":"c"}])");
    auto service = makeService();
    run(service->loadOnce());
    // With 4 as the last seen id, 7 and 5 are unread and 3 is not.
    run(m_store->setLastSeenAnnouncement(4));
    EXPECT_EQ(service->unreadCount(), 2);
    run(service->markAllRead());
    EXPECT_EQ(m_store->getLastSeenAnnouncement(), 7);
    EXPECT_EQ(service->unreadCount(), 0);
    const int revision = service->revision();
    // 9 is above the highest id in the list, 7. Marking all read must neither pull it back nor
    // raise the revision.
    run(m_store->setLastSeenAnnouncement(9));
    run(service->markAllRead());
    EXPECT_EQ(m_store->getLastSeenAnnouncement(), 9);
    EXPECT_EQ(service->revision(), revision);
    // Loaded once: no second request.
    run(service->loadOnce());
    EXPECT_EQ(m_backend->requestCount("GET /announcements"), 1u);
}

TEST_F(AnnouncementsServiceTest, PopupFrequenciesFollowCountsAndUtcDays)
{
    struct Case {
        const char* frequency;
        std::vector<bool> shownPerStart; // day 0, day 0, day 0, day 1 (just after midnight UTC)
    };
    const Case cases[] = {
        {"once", {true, false, false, false}},
        {"twice", {true, true, false, false}},
        {"every", {true, false, false, true}},
    };
    int id = 100;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.frequency);
        // The store is shared by the three cases, so a new id keeps the showings of one case from
        // counting against the next.
        ++id;
        m_clock.set(20'000 * AnnouncementsService::kDayMs + 1000);
        serve(R"([{"id":)" + std::to_string(id) + R"(,"title":"p","popup_enabled":true,"popup_frequency":")" +
              c.frequency + R"("}])");
        for (size_t start = 0; start < c.shownPerStart.size(); ++start) {
            if (start == 3)
                m_clock.set(20'001 * AnnouncementsService::kDayMs);
            // A new service for each start forces the showings to be remembered in the store, not
            // in the object.
            auto service = makeService();
            run(service->loadOnce());
            const std::optional<Announcement> popup = service->nextPopup();
            EXPECT_EQ(popup.has_value(), c.shownPerStart[start]) << "start " << start;
            if (popup)
                run(service->markPopupShown(*popup));
        }
    }
}

TEST_F(AnnouncementsServiceTest, TheSecondPopupComesOnceTheFirstIsUsedUp)
{
    // Item 1 is newer than 2, so it is offered first. Item 3 is the newest but has no popup
    // enabled. With no frequency given, one showing uses a popup up, so the third round finds
    // nothing.
    serve(R"([{"id":1,"title":"a","popup_enabled":true,"created_at":2},
              {"id":2,"title":"b","popup_enabled":true,"created_at":1},{"id":3,"title":"c","created_at":3}])");
    auto service = makeService();
    run(service->load());
    QList<qint64> shown;
    for (int start = 0; start < 3; ++start) {
        if (const auto popup = service->nextPopup()) {
            shown.append(popup->id);
            run(service->markPopupShown(*popup));
        }
    }
    EXPECT_EQ(shown, (QList<qint64>{1, 2}));
}
