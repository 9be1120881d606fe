/*
 * Tests two services that fetch from the backend and keep the last good reply in the local store:
 * one for the home panel, one for the app settings. In both, init() comes before use and brings
 * back the stored copy, then fetch() asks the backend. A bad reply must leave the current value as
 * it was. As the store belongs to the fixture, a second service on it shows what a restart would
 * see.
 */
#include "data/backend/BackendClient.h"
#include "data/backend/homepanel/AppSettingsService.h"
#include "data/backend/homepanel/HomePanelService.h"

#include "SingleOriginBackendTest.h"

#include "data/storage/LocalStore.h"
#include "support/TestSupport.h"

#include <QSignalSpy>
#include <QTemporaryDir>

using TestSupport::run;

class HomePanelServiceTest : public SingleOriginBackendTest {
protected:
    std::unique_ptr<HomePanelService> makePanelService()
    {
        auto service = std::make_unique<HomePanelService>(m_client, *m_store);
        service->init();
        return service;
    }

    // Must come before m_store, which opens its files here while the fixture is being constructed.
    QTemporaryDir m_dir;
    std::unique_ptr<LocalStore> m_store = run(openLocalBoxes(m_dir.path()));
};

// With nothing stored, loaded() is false until the fetch ends, and a failed fetch also ends it.
// The signal must come exactly once.
TEST_F(HomePanelServiceTest, UnreachableBackendShowsTheBuiltInPanelOnceTheFetchEnded)
{
    m_backend->script("GET /home-panel", {503, std::nullopt, {}, 0, false, -1});
    auto service = makePanelService();
    EXPECT_FALSE(service->loaded());
    QSignalSpy loaded(service.get(), &HomePanelService::loadedChanged);
    run(service->fetch());
    EXPECT_TRUE(service->loaded());
    EXPECT_EQ(loaded.count(), 1);
    EXPECT_EQ(service->panel(), HomePanel::builtin());
    EXPECT_EQ(service->panel().tiles.size(), 3);
}

TEST_F(HomePanelServiceTest, ReadsRepliesAsThePanel)
{
    struct Case {
        const char* name;
        std::string data;
        std::function<void(const HomePanel&)> check;
    };
    // One service runs through the rows, so each reply replaces the panel of the row before. That
    // matters for the text "false": the previous row hid the panel, so it is shown again only if
    // the reply was accepted and the text was not taken as a boolean.
    const Case cases[] = {
        {"empty tiles give the built-in ones", R"({"tiles":[],"title":"T"})",
         [](const HomePanel& p) {
             EXPECT_EQ(p.tiles, HomePanel::builtinTiles());
             EXPECT_EQ(p.title, "T");
             EXPECT_TRUE(p.features.isEmpty());
             EXPECT_EQ(p.brand, "BRELT");
         }},
        {"enabled false hides", R"({"enabled":false})", [](const HomePanel& p) { EXPECT_FALSE(p.enabled); }},
        {"enabled as text stays shown", R"({"enabled":"false"})",
         [](const HomePanel& p) { EXPECT_TRUE(p.enabled); }},
        {"plain welcome in every language", R"({"welcome":"Hi"})",
         [](const HomePanel& p) {
             EXPECT_EQ(p.welcome.forLanguage("en"), "Hi");
             EXPECT_EQ(p.welcome.forLanguage("ar"), "Hi");
         }},
        {"Arabic only", R"({"welcome":{"ar":"AR"}})",
         [](const HomePanel& p) { EXPECT_EQ(p.welcome.forLanguage("en"), "AR"); }},
        {"null English ignored", R"({"welcome":{"en":null,"fr":"FR","de":"DE"}})",
         [](const HomePanel& p) { EXPECT_EQ(p.welcome.forLanguage("en"), "FR"); }},
        {"texts in their text form", R"({"badge":7,"tiles":[{"key":"movies","title":null}]})",
         [](const HomePanel& p) {
             EXPECT_EQ(p.badge, "7");
             ASSERT_EQ(p.tiles.size(), 1);
             EXPECT_EQ(p.tiles[0].key, "movies");
             EXPECT_EQ(p.tiles[0].title, "");
         }},
    };
    auto service = makePanelService();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_backend->setAnswer("GET /home-panel", R"({"data":)" + c.data + "}");
        run(service->fetch());
        c.check(service->panel());
    }
}

TEST_F(HomePanelServiceTest, BadRepliesKeepThePanelAndStillSetLoaded)
{
    m_backend->setAnswer("GET /home-panel", R"({"data":{"title":"Good"}})");
    // This service is dropped at once; only the panel it stored is needed by the loop.
    run(makePanelService()->fetch());
    // One field of the wrong type spoils the whole reply: the title "X" must not be taken over
    // when tiles or features cannot be read. A 404 is refused even though its body is well formed.
    const std::pair<int, std::string> replies[] = {
        {404, R"({"data":{"title":"Missing"}})"},
        {200, R"({"data":{"title":"X","tiles":"none"}})"},
        {200, R"({"data":{"title":"X","features":[1]}})"},
        {200, R"({"data":["title"]})"},
        {200, "<html>"},
    };
    for (const auto& [status, body] : replies) {
        SCOPED_TRACE(body);
        // A service started from the stored copy of the good reply.
        auto service = makePanelService();
        // Already true before the fetch, because the stored copy counts as loaded.
        EXPECT_TRUE(service->loaded());
        m_backend->setAnswer("GET /home-panel", body, status);
        run(service->fetch());
        EXPECT_TRUE(service->loaded());
        EXPECT_EQ(service->panel().title, "Good");
    }
}

TEST_F(HomePanelServiceTest, StoredPanelRoundTrips)
{
    m_backend->setAnswer("GET /home-panel", R"({"data":{"welcome":{"en":"Hello","ar":"AR"},"badge":"B",
        "features":[{"icon":"hd","color":"red","text":{"en":"E"}}],"footer":"F","wordmark":"W"}})");
    auto first = makePanelService();
    run(first->fetch());
    // Compares whole panels, so a field lost in storing or reading back would show up here.
    EXPECT_EQ(makePanelService()->panel(), first->panel());
    EXPECT_EQ(first->panel().footer, "F");
}

TEST_F(HomePanelServiceTest, AppSettingsChangeOnlyOnAGoodReply)
{
    AppSettingsService service(m_client, *m_store);
    service.init();
    EXPECT_EQ(service.settings().managedServerUrl, "");
    m_backend->setAnswer("GET /settings", R"({"data":{"managed_server_url":"http://m.example"}})");
    run(service.fetch());
    EXPECT_EQ(service.settings().managedServerUrl, "http://m.example");

    // A refused request, data that is not an object, and a server error. After each, the address
    // from the good reply must still be there.
    for (const auto& [status, body] : std::vector<std::pair<int, std::string>>{
             {400, R"({"data":{"managed_server_url":"x"}})"}, {200, R"({"data":"x"})"}, {500, "{}"}}) {
        m_backend->setAnswer("GET /settings", body, status);
        run(service.fetch());
        EXPECT_EQ(service.settings().managedServerUrl, "http://m.example");
    }
    // Reading the store again shows that the bad replies did not overwrite the saved settings
    // either.
    AppSettingsService restarted(m_client, *m_store);
    restarted.init();
    EXPECT_EQ(restarted.settings().managedServerUrl, "http://m.example");
}
