/*
 * Tests the playlist list and its editor over the real session service, with fake provider and
 * backend servers answering the requests. openEditor() opens the list, pushes the editor route on
 * top and builds the form on the controller both share; a test fills the form, submits it and
 * looks at the routes, the stored profiles and the requests made. Success shows as Home being the
 * only route left, a refusal as an error key with the form still open. The later tests switch and
 * remove playlists from the list itself. The last one uses a controller with no session behind it.
 */
#include "SettingsTestStack.h"

#include "ui/settings/PlaylistEditScreenState.h"

#include "platform/navigation/OverlayHost.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>

#include <gtest/gtest.h>

using TestSupport::run;
using namespace RouteNames;

namespace {
using Progress = std::vector<std::pair<int, int>>;

// The playlist list and editor on their routes over the real session service.
class PlaylistsControllerTest : public ::testing::Test {
protected:
    // Waits for a reload, so the profiles are in the list before a test reads or edits them.
    PlaylistsController& openList()
    {
        PlaylistsController& list = t.open<PlaylistsController>(kPlaylists);
        run(list.reload());
        return list;
    }
    // The editor on top of the list, sharing its controller, with its form as the page builds it.
    std::unique_ptr<PlaylistEditScreenState> openEditor(const std::optional<Profile>& edited = std::nullopt)
    {
        // The list has to be opened first, because the editor takes over its controller. The form
        // then gets that controller and, after the push, the route's argument, which holds the
        // profile to edit or an invalid variant when adding.
        PlaylistsController& list = openList();
        t.navigator.push(kPlaylistEdit, edited ? QVariant::fromValue(*edited) : QVariant());
        EXPECT_EQ(ServiceRegistry::instance().find<PlaylistsController>(), &list);
        auto form = std::make_unique<PlaylistEditScreenState>();
        form->setController(&list);
        form->setArgument(t.navigator.arguments());
        return form;
    }
    // Leaves the source type alone, so set that separately. All four fields are written, which
    // means a call without a name also clears a prefilled one.
    void fill(PlaylistEditScreenState& form, const QString& url, const QString& user = "user",
              const QString& pass = "pass", const QString& name = {})
    {
        form.setName(name);
        form.setUrl(url);
        form.setUser(user);
        form.setPass(pass);
    }
    // Makes the backend answer for this code with {"data":{"urls":[...]}}, keeping the order of
    // the servers, which is the order they are tried in.
    void servePool(const char* code, const QStringList& servers)
    {
        QJsonArray urls;
        for (const QString& server : servers)
            urls.append(server);
        const QJsonObject body{{"data", QJsonObject{{"urls", urls}}}};
        t.s.backend.setAnswer(std::string("GET /server-pool/") + code, QJsonDocument(body).toJson().toStdString());
    }
    // With no active profile this gives the id of a default Profile, so a test can compare without
    // checking for a missing value.
    QString activeId() { return run(t.s.session->activeProfile()).value_or(Profile{}).id; }
    QStringList profileNames()
    {
        QStringList names;
        for (const Profile& profile : t.s.profiles())
            names.append(profile.name);
        return names;
    }
    // The sign that a submit or switch went through: the editor and the list are both gone, not
    // just covered by Home.
    bool onlyHome() const { return t.routeNames() == QStringList{kHome}; }

    SettingsTestStack t;
};
} // namespace

// One form takes all the rows in turn, so a refusal must also leave it ready for the next submit.
// The fake servers count requests, which proves that the checks run before anything is sent.
TEST_F(PlaylistsControllerTest, IncompleteOrForeignAddressesAreRefusedBeforeAnyRequest)
{
    const struct {
        const char* type;
        const char* url;
        const char* user;
        const char* pass;
        const char* key;
    } cases[] = {
        {"xtream", "", "user", "pass", "login.fill_all"},
        {"xtream", "  ", "user", "pass", "login.fill_all"},
        {"xtream", "http://", "user", "pass", "login.fill_all"},
        {"m3u", "https://", "", "", "login.fill_all"},
        {"xtream", "host", " ", "pass", "login.fill_all"},
        {"xtream", "host", "user", "", "login.fill_all"},
        {"xtream", "777", "", "pass", "login.fill_all"},
        {"xtream", "ftp://host", "user", "pass", "login.err_invalid"},
        {"m3u", "file:///etc/passwd", "", "", "login.err_invalid"},
    };
    auto form = openEditor();
    // A scheme with nothing behind it counts as an empty address. A playlist needs no user or
    // password, so its rows fail on the address alone. The 777 row is a valid server code with a
    // blank user, and it must be refused before the code is looked up.
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.type) + " '" + c.url + "'");
        form->setSourceTypeText(c.type);
        fill(*form, c.url, c.user, c.pass);
        run(form->submit());
        EXPECT_EQ(form->errorKeyText(), c.key);
        EXPECT_FALSE(form->controller()->busy());
    }
    EXPECT_TRUE(t.s.provider.requests().empty());
    EXPECT_EQ(t.s.backend.requestCount("GET /server-pool/777"), 0u);
    EXPECT_TRUE(t.s.profiles().isEmpty());
    EXPECT_FALSE(onlyHome());
}

TEST_F(PlaylistsControllerTest, AddingByAddressSignsInAndADuplicateUpdatesTheStoredPlaylist)
{
    const Profile first = t.signIn();
    // A second server with its own account, so the new playlist differs from the first in address
    // as well as user.
    FakeProvider second;
    second.setAccount("other", "secret");
    second.start();
    {
        auto form = openEditor();
        EXPECT_FALSE(form->editing());
        fill(*form, QString::fromStdString(second.baseUrl()).remove("http://") + " ", " other ", " secret ");
        run(form->submit());
        ASSERT_TRUE(onlyHome()) << form->errorKeyText().toStdString();
    }
    EXPECT_EQ(profileNames(), (QStringList{"user", "other"})) << "a blank name is the user name";
    const Profile added = t.s.profiles().value(1);
    EXPECT_EQ(added.baseUrl, QString::fromStdString(second.baseUrl()));
    EXPECT_EQ(activeId(), added.id);
    // The credentials in use must belong to the added playlist too; the active id alone would not
    // show that requests go to the new server.
    EXPECT_EQ(t.s.credentials->credentials()->serverUrl, added.baseUrl);

    // The same address, user and type again: the stored one gets the new name, nothing is added.
    {
        auto form = openEditor();
        fill(*form, first.baseUrl, "user", "pass", " Living room ");
        run(form->submit());
        ASSERT_TRUE(onlyHome()) << form->errorKeyText().toStdString();
    }
    // The renamed playlist keeps its place in the list, and it becomes the active one although the
    // other was active before.
    EXPECT_EQ(profileNames(), (QStringList{"Living room", "other"}));
    EXPECT_EQ(activeId(), first.id);

    // A wrong password keeps the form filled with the sign-in page's text.
    auto form = openEditor();
    // Address and user match the stored playlist, so this would be another update, but the
    // password is checked first and the attempt ends there.
    fill(*form, first.baseUrl, "user", "wrong");
    run(form->submit());
    EXPECT_EQ(form->errorKeyText(), "login.err_auth");
    EXPECT_EQ(form->pass(), "wrong");
    EXPECT_FALSE(onlyHome());
    HttpClient::clearConnectionCache();
    second.stop();
}

// The user and password fields are filled on purpose: for this source type they must be dropped
// and not stored. A blank name becomes M3U, as there is no user name to take.
TEST_F(PlaylistsControllerTest, APlaylistAddressIsNamedM3uAndStoredWithoutCredentials)
{
    auto form = openEditor();
    form->setSourceTypeText("m3u");
    fill(*form, t.s.providerUrl() + "playlist.m3u", "ignored", "ignored");
    run(form->submit());
    ASSERT_TRUE(onlyHome()) << form->errorKeyText().toStdString();
    const Profile stored = t.s.profiles().value(0);
    EXPECT_EQ(stored.name, "M3U");
    EXPECT_EQ(stored.sourceType, SourceType::m3u);
    EXPECT_TRUE(stored.user.isEmpty());
    EXPECT_TRUE(stored.pass.isEmpty());
    EXPECT_EQ(t.s.backend.requestCount("GET /server-pool/"), 0u);
}

TEST_F(PlaylistsControllerTest, AServerCodeFallsThroughItsServersWithProgressAndIgnoresTheTypedName)
{
    // Nothing answers at this address, so the first server of the code fails and the second has to
    // be tried.
    const QString closed = SessionTestStack::closedAddress();
    servePool("4242", {closed, t.s.providerUrl()});
    auto form = openEditor();
    PlaylistsController& list = *form->controller();
    // Collects the pair of attempt and total at each progress signal.
    Progress seen;
    QObject::connect(&list, &PlaylistsController::poolProgressChanged,
                     [&] { seen.emplace_back(list.poolAttempt(), list.poolTotal()); });

    // A failed code first: the next attempt counts from the first server again.
    t.s.backend.setAnswer("GET /server-pool/99", "{}", 404);
    // The failed code must report the service as unavailable and leave the controller idle, or the
    // second submit could not run.
    fill(*form, " 99 ", "user", "pass", "Ignored name");
    run(form->submit());
    EXPECT_EQ(form->errorKeyText(), "login.service_unavailable");
    EXPECT_FALSE(list.busy());

    // Drops what the failed code reported, so that the comparison covers the second code alone.
    seen.clear();
    fill(*form, " 4242 ", "user", "pass", "Ignored name");
    run(form->submit());
    ASSERT_TRUE(onlyHome()) << form->errorKeyText().toStdString();
    // The code has two servers: attempt 1 of 2 meets the closed address, attempt 2 of 2 signs in,
    // and 0 of 0 takes the progress away at the end.
    EXPECT_EQ(seen, (Progress{{1, 2}, {2, 2}, {0, 0}}));
    const Profile stored = t.s.profiles().value(0);
    // The typed name is not used for a server code; the user name takes its place.
    EXPECT_EQ(stored.name, "user");
    EXPECT_EQ(stored.baseUrl, t.s.providerUrl());
    EXPECT_TRUE(stored.fromMagicCode);
    // The last request shows that the typed user and password were sent to the server that
    // accepted them.
    const std::optional<FakeRequest> check = t.s.provider.lastRequest();
    ASSERT_TRUE(check);
    EXPECT_EQ(check->param("username"), "user");
    EXPECT_EQ(check->param("password"), "pass");
}

// The address behind a server code is shown as **** and must not be lost when the form is saved:
// the mask may neither be stored as the address nor used for the check.
TEST_F(PlaylistsControllerTest, EditingAServerCodePlaylistKeepsItsHiddenAddress)
{
    servePool("55", {t.s.providerUrl()});
    t.s.provider.setAccount("user", "pass");
    // The login returns an error when it fails, so an empty result means success.
    ASSERT_FALSE(run(t.s.session->loginWithPoolCode("55", "user", "pass", {})));
    const Profile stored = t.s.profiles().value(0);

    PlaylistsController& list = openList();
    EXPECT_EQ(list.profileModel()->data(list.profileModel()->index(0), PlaylistListModel::addressRole).toString(),
              "****");
    auto form = openEditor(stored);
    EXPECT_TRUE(form->editing());
    EXPECT_TRUE(form->isPoolCodeProfile());
    EXPECT_EQ(form->url(), "****");
    // Setting the address has no effect for such a profile, so a save cannot move it to another
    // server.
    form->setUrl("http://elsewhere.test/");
    EXPECT_EQ(form->url(), "****") << "the address cannot be changed";
    EXPECT_EQ(form->pass(), "pass") << "prefilled";
    form->setName("Kitchen");
    // Counted before the submit, because the first login has already made requests; an increase
    // proves that the edit was checked with the provider.
    const size_t requestsBefore = t.s.provider.requests().size();
    run(form->submit());
    ASSERT_TRUE(onlyHome()) << form->errorKeyText().toStdString();
    EXPECT_GT(t.s.provider.requests().size(), requestsBefore) << "checked at the stored address";
    const Profile edited = t.s.profiles().value(0);
    EXPECT_EQ(edited.id, stored.id);
    EXPECT_EQ(edited.name, "Kitchen");
    EXPECT_EQ(edited.baseUrl, stored.baseUrl);
    EXPECT_TRUE(edited.fromMagicCode);
    // The one look-up comes from the login at the top, so the edit used the stored address and did
    // not ask for the code again.
    EXPECT_EQ(t.s.backend.requestCount("GET /server-pool/55"), 1u) << "no second look-up of the code";
}

TEST_F(PlaylistsControllerTest, EditingAPlaylistChecksItAgainAndKeepsItsId)
{
    const Profile first = t.signIn(QString(), "First");
    const Profile other = t.signIn(t.s.providerUrl() + "other/", "Other");
    // Makes the first playlist active again, so the one being edited is not the active one and an
    // unwanted switch would show at the end.
    t.switchTo(first);
    auto form = openEditor(other);
    EXPECT_EQ(form->name(), "Other");
    EXPECT_EQ(form->url(), other.baseUrl);
    EXPECT_EQ(form->sourceTypeText(), "xtream");
    // The address is changed and the name emptied. The id has to stay the same even so, since
    // parental entries are stored under it.
    form->setUrl(t.s.providerUrl());
    form->setName("");
    run(form->submit());
    ASSERT_TRUE(onlyHome()) << form->errorKeyText().toStdString();
    const Profile edited = t.s.profiles().value(1);
    EXPECT_EQ(edited.id, other.id);
    EXPECT_EQ(edited.baseUrl, t.s.providerUrl());
    EXPECT_EQ(edited.name, "user") << "a blank name is the user name";
    EXPECT_EQ(activeId(), first.id) << "editing another playlist does not switch to it";
}

// Choosing the active playlist closes the list without changing the session; choosing the other
// one runs a real switch. Both end at Home, so the active id and the credentials tell them apart.
TEST_F(PlaylistsControllerTest, SwitchingOpensHomeWithTheOtherPlaylistAndTheActiveOneOnlyGoesBack)
{
    const Profile first = t.signIn(QString(), "First");
    const Profile second = t.signIn(t.s.providerUrl() + "second/", "Second");
    PlaylistsController& list = openList();
    EXPECT_EQ(list.activeId(), second.id);
    EXPECT_EQ(list.profiles().size(), 2);
    EXPECT_TRUE(list.profileModel()->data(list.profileModel()->index(1), PlaylistListModel::activeRole).toBool());

    run(list.selectPlaylist(second));
    EXPECT_TRUE(onlyHome()) << "the list closes";
    EXPECT_EQ(activeId(), second.id);

    // The list was closed by the choice above, so it is opened again and the spy is placed on the
    // controller found now.
    PlaylistsController& again = openList();
    QSignalSpy busy(&again, &PlaylistsController::busyChanged);
    run(again.selectPlaylist(first));
    EXPECT_TRUE(onlyHome());
    // Two signals: one when busy turns on and one when it turns off.
    EXPECT_EQ(busy.count(), 2) << "the overlay shows while the switch runs";
    EXPECT_EQ(activeId(), first.id);
    EXPECT_EQ(t.s.credentials->credentials()->serverUrl, first.baseUrl);
}

// Three playlists are removed in turn: one that is not active, the active one while another
// remains, and the last. These lead to the list, to Home and to the login page.
TEST_F(PlaylistsControllerTest, RemovingAPlaylistTakesItsParentalEntryAndLeadsWhereTheSessionIs)
{
    const Profile first = t.signIn(QString(), "First");
    // The parental service writes to the active playlist, so each PIN is set right after its own
    // sign-in and before the next one.
    run(t.parental->setPin("1234"));
    run(t.parental->setLockedKeys({"live:1"}));
    const Profile second = t.signIn(t.s.providerUrl() + "second/", "Second");
    run(t.parental->setPin("9999"));
    const Profile third = t.signIn(t.s.providerUrl() + "third/", "Third");

    // Not the active one: the list stays and shows what is left.
    PlaylistsController& list = openList();
    run(list.deletePlaylist(first));
    EXPECT_EQ(t.routeNames(), (QStringList{kHome, kPlaylists}));
    EXPECT_EQ(list.profiles().size(), 2);
    EXPECT_FALSE(list.busy());
    // The stored document is a JSON object with one entry per profile id. Reading it directly
    // shows that the entry itself is gone, which the service could not tell for a profile that no
    // longer exists.
    const QJsonObject parental =
        QJsonDocument::fromJson(t.s.secure(ParentalService::kDocumentKey).value_or(QString()).toUtf8()).object();
    EXPECT_FALSE(parental.contains(first.id)) << "its PIN and locks left secure storage";
    EXPECT_TRUE(parental.contains(second.id));

    // The active one: the first that remains takes over.
    run(list.deletePlaylist(third));
    EXPECT_TRUE(onlyHome());
    // Third was active and First is already gone, so Second takes over, with its own PIN still
    // valid.
    EXPECT_EQ(activeId(), second.id);
    EXPECT_TRUE(run(t.parental->verifyPin("9999")));

    // The last one: signed out.
    PlaylistsController& last = openList();
    run(last.deletePlaylist(second));
    EXPECT_EQ(t.routeNames(), QStringList{kLogin});
    EXPECT_TRUE(t.s.profiles().isEmpty());
    EXPECT_FALSE(t.s.credentials->credentials());
    // Looks at what was written to disk, so a removal that reached just the values in memory would
    // be noticed.
    EXPECT_FALSE(t.s.secureOnDisk(ParentalService::kDocumentKey).value_or(QString()).contains(second.id));
}

// Without a session behind it both actions fail at once.
TEST(PlaylistsControllerFailureTest, AFailedSwitchOrRemovalClearsTheOverlayAndSaysSo)
{
    // The id alone is enough, since with no session the actions fail before the profile matters.
    Profile profile;
    profile.id = QStringLiteral("p1");
    const struct {
        const char* name;
        std::function<QCoro::Task<>(PlaylistsController&)> action;
    } cases[] = {
        {"switch", [profile](PlaylistsController& list) { return list.selectPlaylist(profile); }},
        {"removal", [profile](PlaylistsController& list) { return list.deletePlaylist(profile); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PlaylistsController list;
        QSignalSpy busy(&list, &PlaylistsController::busyChanged);
        run(c.action(list));
        EXPECT_FALSE(list.busy());
        // A failure must also switch busy off, or the overlay would keep covering the page.
        EXPECT_EQ(busy.count(), 2) << "it was shown, then taken away";
        EXPECT_FALSE(OverlayHost::instance().notice().isEmpty());
        OverlayHost::instance().dismissNotice();
        // Usable again: a second try runs (and fails) the same way.
        run(c.action(list));
        // Two more signals prove that the second try really ran; a controller still marked as busy
        // would leave the count at two.
        EXPECT_EQ(busy.count(), 4);
        OverlayHost::instance().dismissNotice();
    }
}
