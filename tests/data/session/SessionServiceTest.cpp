/*
 * Drives sign-in, profile changes, sign-out and the update check through the session service and
 * then reads the results back from where they land: secure storage, the credentials in memory, the
 * local store and the requests the fake servers received. A sign-in checks the source with the
 * provider, stores it as the active profile and registers the device with the backend. Time is
 * under the tests' control: pauses between servers add up on a fake clock, and timeouts fire when
 * a test advances the held timers. State lasts for one test, so tables that loop over cases must
 * reset or measure around what earlier cases left.
 */
#include "SessionTestStack.h"

#include "data/catalog/CatalogCacheStore.h"
#include "data/catalog/LiveCatalogService.h"
#include "data/catalog/VodCatalogService.h"
#include "data/provider/ProviderService.h"
#include "platform/diagnostics/DiagnosticsLog.h"
#include "support/SecureStoragePluginMessenger.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>

#include <gtest/gtest.h>

#include <algorithm>

using TestSupport::run;
using TestSupport::waitUntil;
using namespace std::chrono_literals;

namespace {
using Attempts = std::vector<std::pair<int, int>>;

// Shared, so a sign-in that outlives a failed test has somewhere to put its result.
using SharedResult = std::shared_ptr<std::optional<SignInError>>;

// Both parameters are taken by value, so the coroutine's frame owns the task and a share of the
// result even after the caller has returned.
QCoro::Task<> keepResult(QCoro::Task<SignInError> task, SharedResult result)
{
    *result = co_await task;
}

// The diagnostics log switched on (and empty) for a test's length.
class DiagnosticsOn {
public:
    DiagnosticsOn() { DiagnosticsLog::setEnabled(true); }
    // Runs on an early return from a failed assertion too, so the process-wide log does not stay
    // on for later tests.
    ~DiagnosticsOn() { DiagnosticsLog::setEnabled(false); }

    // Matches part of a message, so a test need not know the details logged around it.
    static bool logged(const QString& text)
    {
        const QList<DiagnosticsEntry> entries = DiagnosticsLog::instance().entries();
        return std::any_of(entries.cbegin(), entries.cend(),
                           [&text](const DiagnosticsEntry& entry) { return entry.message().contains(text); });
    }
};

// Sign-in and accounts over real HTTP against the fake provider and backend, with the profiles in
// the real keychain-backed storage.
class SessionServiceTest : public ::testing::Test {
protected:
    void SetUp() override { m_pool.start(); }
    void TearDown() override { m_pool.stop(); }

    SessionService& session() { return *s.session; }
    QString poolServer() const { return QString::fromStdString(m_pool.baseUrl()); }
    // The backend answers the code 77 with these servers.
    void servePool(const QStringList& servers)
    {
        QJsonArray urls;
        for (const QString& server : servers)
            urls.append(server);
        const QJsonObject body{{"data", QJsonObject{{"urls", urls}}}};
        s.backend.setAnswer("GET /server-pool/77", QJsonDocument(body).toJson().toStdString());
    }
    SignInError poolLogin(Attempts* attempts = nullptr)
    {
        // The pointer is captured by value and may be null, for callers that do not care about the
        // attempts. It stays valid because run() finishes the sign-in before this method returns.
        return run(session().loginWithPoolCode("77", "user", "pass", [attempts](int attempt, int total) {
            if (attempts)
                attempts->emplace_back(attempt, total);
        }));
    }
    // Stores the credentials without asking the provider, so tests can use users and passwords it
    // does not know. The dereference relies on the sign-in having left an active profile.
    Profile signIn(const StreamCredentials& credentials, const QString& name = {})
    {
        run(session().completeLogin(credentials, name));
        return *run(session().activeProfile());
    }
    // Counts requests as they arrive, including one the backend never answers.
    size_t registrations() const { return s.backend.requestCount("POST /device/register"); }
    // Starts a sign-in with the provider's account while the backend takes the registration and
    // never answers, and lets the sign-in's wait for it run out.
    void signInPastAHangingRegistration()
    {
        s.backend.script("POST /device/register", FakeBackendRule{.stall = true});
        // The outer optional tells whether the sign-in has ended, the inner one whether it gave an
        // error.
        const auto result = std::make_shared<std::optional<SignInError>>();
        QCoro::Task<> signingIn = keepResult(session().validateAndSaveSource(s.account()), result);
        // Both waits must come before the clock moves. A timer's due time is taken from the clock
        // when it is armed, so advancing too early would push the limit back instead of reaching
        // it.
        ASSERT_TRUE(waitUntil([&] { return registrations() == 1; }));
        // The account is checked and stored; the sign-in waits for the registration, up to its limit.
        ASSERT_TRUE(waitUntil([&] { return s.timers.armedCount() == 1; }));
        // One millisecond short of the limit nothing may fire. Running the event loop gives a
        // sign-in that resumed too early the chance to finish and be noticed.
        s.timers.advance(SessionService::kRegistrationWait - 1ms);
        QCoreApplication::processEvents();
        EXPECT_FALSE(result->has_value());
        // This completes the full wait: the timer is now due and fires inside the call, and the
        // sign-in resumes.
        s.timers.advance(1ms);
        ASSERT_TRUE(waitUntil([&] { return result->has_value(); }));
        EXPECT_EQ(**result, std::nullopt);
    }

    // Declared before the stack so that it exists when the stack is built and is destroyed after
    // it.
    SecureStoragePluginMessenger m_plugin;
    SessionTestStack s;
    // A second provider, for server codes that lead to more than one server.
    FakeProvider m_pool;
};
} // namespace

TEST_F(SessionServiceTest, APoolStopsAtTheFirstAccountAnswerAfterOnePause)
{
    // The first server does not answer, the second does not know the account: the third is never tried.
    s.provider.setAccount("someone", "else");
    // The order matters: a closed address, then a provider that refuses the account, then one that
    // would be asked only if the refusal did not end the search.
    servePool({SessionTestStack::closedAddress(), s.providerUrl(), poolServer()});
    Attempts attempts;
    EXPECT_EQ(poolLogin(&attempts), "auth_failed");
    EXPECT_EQ(attempts, (Attempts{{1, 3}, {2, 3}}));
    // Two attempts have one pause between them; there is none before the first or after the
    // refusal.
    EXPECT_EQ(s.clock.slept(), 5s);
    EXPECT_TRUE(m_pool.requests().empty());
    EXPECT_TRUE(s.profiles().isEmpty());
    EXPECT_EQ(s.credentials->credentials(), nullptr);
}

TEST_F(SessionServiceTest, APoolWhereNoServerAnswersGivesTheLastCode)
{
    struct Case {
        const char* lastServerAnswer;
        const char* expected;
    };
    // A null answer leaves the third address closed as well. With the cut-off JSON the codes run
    // unreachable, unreachable, invalid_response, and the last of them is the result.
    const Case cases[] = {{nullptr, "unreachable"}, {"{\"user_info\":", "invalid_response"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        QString last = SessionTestStack::closedAddress();
        if (c.lastServerAnswer) {
            FakeRule unreadable;
            unreadable.body = c.lastServerAnswer;
            s.provider.script("", unreadable);
            last = s.providerUrl();
        }
        servePool({SessionTestStack::closedAddress(), SessionTestStack::closedAddress(), last});
        // The clock's total runs on from case to case, so each case measures its own share: three
        // attempts with two pauses of 5 s make 10 s.
        const auto sleptBefore = s.clock.slept();
        Attempts attempts;
        EXPECT_EQ(poolLogin(&attempts), c.expected);
        EXPECT_EQ(attempts, (Attempts{{1, 3}, {2, 3}, {3, 3}}));
        EXPECT_EQ(s.clock.slept() - sleptBefore, 10s);
        // Takes the scripted answer away again, so that it does not carry over into a later case.
        s.provider.clearScripts();
    }
}

TEST_F(SessionServiceTest, APoolThatCannotBeHadIsUnavailable)
{
    struct Case {
        const char* name;
        std::string body;
        int status;
    };
    // Whether the fetch fails, throws on an entry or gives an empty list after filtering, the
    // caller sees the same code.
    const Case cases[] = {
        {"unknown code", R"({"error":"not found"})", 404},
        {"empty list", R"({"data":{"urls":[]}})", 200},
        {"only blanks and other schemes", R"({"data":{"urls":[" ","ftp://a.example/"]}})", 200},
        {"unreadable entry", R"({"data":{"urls":[1]}})", 200},
        {"backend failing", R"({"error":"busy"})", 503},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        s.backend.setAnswer("GET /server-pool/77", c.body, c.status);
        // The last argument is an empty progress callback.
        const PoolLoginResult result = run(session().loginViaServerPool("77", "user", "pass", {}));
        EXPECT_EQ(result.error, "pool_unavailable");
        EXPECT_EQ(result.url, std::nullopt);
    }
    // A code with a letter is refused before a request goes out, and that refusal also surfaces as
    // an error code, not as an exception.
    EXPECT_EQ(run(session().loginWithPoolCode("7a", "user", "pass", {})), "pool_unavailable");
    EXPECT_EQ(s.backend.requestCount("GET /server-pool/7a"), 0u);
}

TEST_F(SessionServiceTest, APoolSignInSignsInWithTheWinningServer)
{
    s.backend.setAnswer("POST /device/register", R"({"data":{"api_session_token":"tok-1"}})");
    servePool({SessionTestStack::closedAddress(), s.providerUrl()});
    EXPECT_EQ(poolLogin(), std::nullopt);

    const QList<Profile> profiles = s.profiles();
    ASSERT_EQ(profiles.size(), 1);
    EXPECT_EQ(profiles[0].baseUrl, s.providerUrl());
    // No name was given, so the profile takes the user's.
    EXPECT_EQ(profiles[0].name, "user");
    EXPECT_TRUE(profiles[0].fromMagicCode);
    EXPECT_EQ(s.secure(ProfileStore::kActiveProfileKey), profiles[0].id);
    EXPECT_EQ(s.secure(SessionStore::kSessionTypeKey), "manual");
    ASSERT_NE(s.credentials->credentials(), nullptr);
    EXPECT_EQ(s.credentials->credentials()->serverUrl, s.providerUrl());
    EXPECT_EQ(s.store->profileNamespace(), profiles[0].id);
    EXPECT_EQ(s.backendClient->token(), "tok-1");
    // The registration names the host of the server that won, without scheme or port. It is looked
    // for in the last request, after the one for the pool.
    EXPECT_NE(s.backend.requests().back().body.find(R"("connected_host":"127.0.0.1")"), std::string::npos);
}

TEST_F(SessionServiceTest, AFailedCheckStoresNothing)
{
    StreamCredentials wrong = s.account();
    wrong.pass = "wrong";
    EXPECT_EQ(run(session().validateAndSaveSource(wrong)), "auth_failed");
    // Nothing listens at this address, so the playlist check fails for lack of an answer, where
    // the account above is refused by one.
    StreamCredentials playlist{SessionTestStack::closedAddress() + "list.m3u", "", "", SourceType::m3u};
    EXPECT_EQ(run(session().validateAndSaveSource(playlist, "Mine")), "unreachable");

    EXPECT_TRUE(s.profiles().isEmpty());
    EXPECT_EQ(s.secure(SessionStore::kSessionTypeKey), std::nullopt);
    EXPECT_EQ(s.credentials->credentials(), nullptr);
    // The registration comes after the check, so a refused source does not reach the backend.
    EXPECT_EQ(registrations(), 0u);
}

TEST_F(SessionServiceTest, ACheckedSourceBecomesTheActiveProfile)
{
    EXPECT_EQ(run(session().validateAndSaveSource(s.account())), std::nullopt);
    const StreamCredentials playlist{s.providerUrl() + "playlist.m3u", "", "", SourceType::m3u};
    EXPECT_EQ(run(session().validateAndSaveSource(playlist)), std::nullopt);

    const QList<Profile> profiles = s.profiles();
    ASSERT_EQ(profiles.size(), 2);
    EXPECT_EQ(profiles[0].name, "user");
    EXPECT_EQ(profiles[0].sourceType, SourceType::xtream);
    EXPECT_FALSE(profiles[0].fromMagicCode);
    // A playlist without a given name gets this fixed one, as it has no user to be named after.
    EXPECT_EQ(profiles[1].name, "M3U");
    EXPECT_EQ(profiles[1].sourceType, SourceType::m3u);
    EXPECT_EQ(run(session().activeProfile())->id, profiles[1].id);
    EXPECT_EQ(s.credentials->credentials()->sourceType, SourceType::m3u);
    // Each of the two sign-ins registers the device, although the device is the same.
    EXPECT_EQ(registrations(), 2u);
}

TEST_F(SessionServiceTest, ThePlaylistDownloadedByTheCheckIsTheLiveCatalogue)
{
    // The catalogue services are put into the registry before the sign-in, so that they are there
    // when the check downloads the playlist. The cache and the provider service come first because
    // the later ones hold references to them.
    ServiceRegistry& services = ServiceRegistry::instance();
    ASSERT_TRUE(QDir().mkpath(s.folder.filePath("cache")));
    auto& cache =
        services.put(std::make_unique<CatalogCacheStore>(s.folder.filePath("cache"), QByteArray(32, 'k')));
    auto& provider = services.put(std::make_unique<ProviderService>(*s.credentials));
    services.put(std::make_unique<VodCatalogService>(cache, provider, *s.credentials));
    LiveCatalogService& live = services.put(std::make_unique<LiveCatalogService>(cache, provider, *s.credentials));
    // Counts over the whole test, so the expected numbers add up: 1 after the check and load, 2
    // after the reload, 3 after the revalidation.
    const auto playlistDownloads = [this] {
        const std::vector<FakeRequest> requests = s.provider.requests();
        return std::count_if(requests.cbegin(), requests.cend(),
                             [](const FakeRequest& request) { return request.path == "/playlist.m3u"; });
    };

    const StreamCredentials playlist{s.providerUrl() + "playlist.m3u", "", "", SourceType::m3u};
    ASSERT_EQ(run(session().validateAndSaveSource(playlist)), std::nullopt);
    run(live.load());
    // The one download is the check's own; loading the catalogue added none.
    EXPECT_EQ(playlistDownloads(), 1);
    EXPECT_EQ(live.state().status, CatalogStatus::ready);
    EXPECT_FALSE(live.state().channels.isEmpty());

    // Kept for one download only: a reload asks the provider again.
    run(live.forceReload());
    EXPECT_EQ(playlistDownloads(), 2);

    // Checking the edited active profile downloads it once more, and that copy is the catalogue.
    const Profile edited = run(session().activeProfile())->copyWith({.name = QStringLiteral("Edited")});
    ASSERT_EQ(run(session().revalidateProfile(edited)), std::nullopt);
    run(live.load());
    // The revalidation made the third download and the load after it reused that copy.
    EXPECT_EQ(playlistDownloads(), 3);
    EXPECT_FALSE(live.state().channels.isEmpty());
}

TEST_F(SessionServiceTest, SigningInAgainUpdatesTheProfileOfTheSameSource)
{
    const Profile first = signIn(s.account(), "Living room");
    StreamCredentials renewed = s.account();
    renewed.pass = "new";
    // The new password does not make a new source: type, address and user are the same, so the
    // stored profile is updated and keeps its id.
    const Profile updated = signIn(renewed);
    EXPECT_EQ(updated.id, first.id);
    EXPECT_EQ(updated.pass, "new");
    EXPECT_EQ(updated.name, "Living room"); // an empty name keeps the old one
    // The last argument marks the profile as coming from a code; the next call passes false and
    // must leave the mark in place.
    run(session().completeLogin(renewed, "Kitchen", true));
    run(session().completeLogin(renewed, {}, false));
    const Profile marked = s.profiles().at(0);
    EXPECT_EQ(marked.name, "Kitchen");
    EXPECT_TRUE(marked.fromMagicCode); // never reset by a later sign-in
    ASSERT_EQ(s.profiles().size(), 1);

    // Another type, another trailing "/", another letter case: each a profile of its own.
    StreamCredentials asPlaylist = s.account();
    asPlaylist.sourceType = SourceType::m3u;
    StreamCredentials withoutSlash = s.account();
    withoutSlash.serverUrl.chop(1);
    StreamCredentials upperCase = s.account();
    upperCase.serverUrl.replace("http", "HTTP");
    // Three sources that differ in one respect each, added to the first profile, make the four
    // expected below. The last one signed in is the active one.
    for (const StreamCredentials& other : {asPlaylist, withoutSlash, upperCase})
        signIn(other);
    const QList<Profile> profiles = s.profiles();
    ASSERT_EQ(profiles.size(), 4);
    EXPECT_EQ(profiles[1].name, "M3U");
    EXPECT_EQ(run(session().activeProfile())->id, profiles[3].id);
}

TEST_F(SessionServiceTest, SwitchingAndRemovingProfilesMovesTheSession)
{
    // Only the user differs between the three accounts, which is enough to give each a profile of
    // its own.
    StreamCredentials second = s.account();
    second.user = "second";
    StreamCredentials third = s.account();
    third.user = "third";
    const Profile a = signIn(s.account());
    const Profile b = signIn(second);
    const Profile c = signIn(third);

    run(session().switchProfile(a.id));
    EXPECT_EQ(s.secure(ProfileStore::kActiveProfileKey), a.id);
    EXPECT_EQ(s.credentials->credentials()->user, "user");
    EXPECT_EQ(s.store->profileNamespace(), a.id);
    // Stored under the first profile's namespace, which the switch has just made current; its
    // removal is checked further down.
    FavouriteEntry favourite;
    favourite.kind = MediaKind::movie;
    favourite.id = 42;
    run(s.library->toggleFavourite(favourite));
    ASSERT_FALSE(s.store->getFavouriteEntries().isEmpty());

    // A profile that is not active goes without touching the session.
    const StreamCredentialsPtr before = s.credentials->credentials();
    // True means that a session is still there after the removal.
    EXPECT_TRUE(run(session().removeProfile(b.id)));
    // Compares pointers, so even setting equal credentials again would show.
    EXPECT_EQ(s.credentials->credentials(), before);
    EXPECT_EQ(s.secure(ProfileStore::kActiveProfileKey), a.id);

    // The active one hands the session to the first that is left, and takes its data along.
    EXPECT_TRUE(run(session().removeProfile(a.id)));
    EXPECT_EQ(s.secure(ProfileStore::kActiveProfileKey), c.id);
    EXPECT_EQ(s.credentials->credentials()->user, "third");
    // Looks into the removed profile's namespace by hand to see that its favourite is gone, then
    // goes back to the active one for the steps that follow.
    s.store->setProfileNamespace(a.id);
    EXPECT_TRUE(s.store->getFavouriteEntries().isEmpty());
    s.store->setProfileNamespace(c.id);

    // The last one signs out.
    EXPECT_FALSE(run(session().removeActiveProfile()));
    EXPECT_TRUE(s.profiles().isEmpty());
    // The list stays in storage as an empty array, while the active profile's key is removed
    // altogether.
    EXPECT_EQ(s.secure(ProfileStore::kProfilesKey), "[]");
    EXPECT_EQ(s.secure(ProfileStore::kActiveProfileKey), std::nullopt);
    EXPECT_EQ(s.secure(SessionStore::kSessionTypeKey), std::nullopt);
    EXPECT_EQ(s.credentials->credentials(), nullptr);
    // With no profile left the call changes nothing and again gives false.
    EXPECT_FALSE(run(session().removeActiveProfile()));
}

TEST_F(SessionServiceTest, SigningOutKeepsTheProfilesAndForgetsTheSession)
{
    s.backend.setAnswer("POST /device/register", R"({"data":{"api_session_token":"tok-1"}})");
    const Profile profile = signIn(s.account());
    // Put there by hand, as no sign-in in this test writes it; signing out must remove it too.
    s.setSecure(ProfileStore::kManualBaseKey, "http://old.example/");
    ASSERT_EQ(s.backendClient->token(), "tok-1");

    run(session().signOut());
    EXPECT_EQ(s.backendClient->token(), std::nullopt);
    EXPECT_EQ(s.credentials->credentials(), nullptr);
    EXPECT_EQ(s.secure(SessionStore::kSessionTypeKey), std::nullopt);
    EXPECT_EQ(s.secure(ProfileStore::kManualBaseKey), std::nullopt);
    EXPECT_EQ(s.profiles(), QList<Profile>{profile});
    // The active profile stays marked, so it is the missing session type that tells a signed-out
    // state.
    EXPECT_EQ(s.secure(ProfileStore::kActiveProfileKey), profile.id);
    EXPECT_EQ(run(session().readSessionType()), std::nullopt);
}

TEST_F(SessionServiceTest, RestoringTakesTheActiveProfileWithoutRegistering)
{
    // Without a stored profile there is nothing to restore, which is a plain false and not an
    // error.
    EXPECT_FALSE(run(session().restoreSession()));
    const Profile profile = signIn(s.account());
    // Drops the credentials in memory only. The stored profile remains, as it would at a new start
    // of the application.
    s.credentials->clear();
    const size_t registered = registrations();

    EXPECT_TRUE(run(session().restoreSession()));
    ASSERT_NE(s.credentials->credentials(), nullptr);
    EXPECT_EQ(s.credentials->credentials()->serverUrl, profile.baseUrl);
    EXPECT_EQ(s.credentials->credentials()->pass, profile.pass);
    EXPECT_EQ(s.store->profileNamespace(), profile.id);
    EXPECT_EQ(registrations(), registered);
}

TEST_F(SessionServiceTest, RevalidationStoresOnlyACheckedProfile)
{
    StreamCredentials other = s.account();
    other.user = "other";
    const Profile active = signIn(s.account());
    const Profile inactive = signIn(other);
    // The second sign-in made its own profile active, so the first has to be made active again.
    run(session().switchProfile(active.id));
    const StreamCredentialsPtr before = s.credentials->credentials();

    EXPECT_EQ(run(session().revalidateProfile(active.copyWith({.pass = QStringLiteral("wrong")}))), "auth_failed");
    EXPECT_EQ(s.profiles().at(0), active);

    const size_t registered = registrations();
    // The user changes to the one the provider knows, so the check passes. The profile now has the
    // same source as the active one but stays separate, because revalidation goes by id.
    const Profile renamed = inactive.copyWith({.name = QStringLiteral("Other"), .user = QStringLiteral("user")});
    EXPECT_EQ(run(session().revalidateProfile(renamed)), std::nullopt);
    EXPECT_EQ(s.profiles().at(1), renamed);
    EXPECT_EQ(s.credentials->credentials(), before); // not the active profile
    EXPECT_EQ(registrations(), registered);

    const Profile edited = active.copyWith({.name = QStringLiteral("Edited")});
    EXPECT_EQ(run(session().revalidateProfile(edited)), std::nullopt);
    // Only the name changed, yet the active profile's credentials are set anew and the device is
    // registered again.
    EXPECT_NE(s.credentials->credentials(), before);
    EXPECT_EQ(registrations(), registered + 1);
    EXPECT_EQ(s.profiles().at(0).name, "Edited");
}

TEST_F(SessionServiceTest, RevalidationThroughAPoolMovesTheProfileToTheWinningServer)
{
    // The profile starts at the second provider, which the pool below does not list, so its
    // address has to change.
    const Profile profile = signIn({poolServer(), "user", "pass", SourceType::xtream});
    servePool({SessionTestStack::closedAddress(), s.providerUrl()});
    Attempts attempts;
    EXPECT_EQ(run(session().revalidateProfileViaPool(
                  profile, "77", [&](int attempt, int total) { attempts.emplace_back(attempt, total); })),
              std::nullopt);
    EXPECT_EQ(attempts, (Attempts{{1, 2}, {2, 2}}));
    const Profile moved = s.profiles().at(0);
    // The id stays although the address, which is part of what identifies a source at sign-in, is
    // another one.
    EXPECT_EQ(moved.id, profile.id);
    EXPECT_EQ(moved.baseUrl, s.providerUrl());
    // The profile was first signed in without a code; revalidating through one sets the mark.
    EXPECT_TRUE(moved.fromMagicCode);
    EXPECT_EQ(s.credentials->credentials()->serverUrl, s.providerUrl());
}

TEST_F(SessionServiceTest, DeletingTheDeviceDataWipesEveryProfileEvenOffline)
{
    // Both rounds use the same stack, and the offline one must come last because the backend
    // client keeps the closed address set for it.
    for (bool online : {true, false}) {
        SCOPED_TRACE(online ? "online" : "offline");
        StreamCredentials other = s.account();
        other.user = "other";
        signIn(s.account());
        signIn(other);
        // Read before the deletion, which removes the stored identity; the request's body is
        // compared with it afterwards.
        const QString uid = run(s.identity->deviceUid());
        if (!online)
            s.backendClient->setHosts(SessionTestStack::closedAddress(), {});

        run(session().deleteDeviceData());
        EXPECT_TRUE(s.profiles().isEmpty());
        EXPECT_EQ(s.secure(ProfileStore::kActiveProfileKey), std::nullopt);
        EXPECT_EQ(s.secure(SessionStore::kSessionTypeKey), std::nullopt);
        EXPECT_EQ(s.secure(DeviceIdentityService::kStorageKey), std::nullopt);
        EXPECT_EQ(s.credentials->credentials(), nullptr);
        if (online) {
            EXPECT_EQ(s.backend.requestCount("DELETE /device"), 1u);
            EXPECT_NE(s.backend.requests().back().body.find(uid.toStdString()), std::string::npos);
        }
    }
}

TEST_F(SessionServiceTest, ASignInWaitsForAHangingRegistrationOnlyUpToItsLimit)
{
    // Switched on before the sign-in, so that what is logged during the wait is kept.
    const DiagnosticsOn diagnostics;
    // A fatal failure inside the helper returns from the helper alone; this wrapper ends the test
    // as well.
    ASSERT_NO_FATAL_FAILURE(signInPastAHangingRegistration());
    EXPECT_EQ(s.profiles().size(), 1);
    ASSERT_NE(s.credentials->credentials(), nullptr);
    EXPECT_EQ(s.credentials->credentials()->serverUrl, s.providerUrl());
    // The sign-in succeeded without a backend token, since the registration has not been answered.
    EXPECT_EQ(s.backendClient->token(), std::nullopt);
    EXPECT_TRUE(DiagnosticsOn::logged("device registration goes on after the sign-in"));
    EXPECT_FALSE(DiagnosticsOn::logged("device registration failed"));
}

TEST_F(SessionServiceTest, ARegistrationLeftRunningEndsWithoutTheServicesItWasGiven)
{
    const DiagnosticsOn diagnostics;
    ASSERT_NO_FATAL_FAILURE(signInPastAHangingRegistration());
    // The services go (as at the end of a run) while the backend still holds the request open: the
    // registration ends as a logged failure, touching none of them.
    ServiceRegistry::instance().clear();
    // The failure is logged from the event loop some time after the services are gone, so it is
    // waited for.
    EXPECT_TRUE(waitUntil([] { return DiagnosticsOn::logged("device registration failed"); }));
}

TEST_F(SessionServiceTest, NoCopyOfAnUnreadableProfileListOutlivesTheProfiles)
{
    // The array and the object are never closed, so the list cannot be parsed, yet the password in
    // it is still plain to read.
    const QString damaged = QStringLiteral(R"([{"id":"a","pass":"hunter2")");
    struct Case {
        const char* name;
        bool signInFirst; // the sign-in replaces the unreadable list and keeps the copy
        std::function<void(SessionService&)> act;
    };
    const Case cases[] = {
        {"delete all data", true, [](SessionService& session) { run(session.deleteDeviceData()); }},
        {"delete all data while the list is unreadable", false,
         [](SessionService& session) { run(session.deleteDeviceData()); }},
        {"remove the last profile", true, [](SessionService& session) { run(session.removeActiveProfile()); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        s.setSecure(ProfileStore::kProfilesKey, damaged);
        // Removes the copy an earlier case may have left, so the assertion below sees only what
        // this case's sign-in kept.
        run(s.storage->remove(ProfileStore::kUnreadableProfilesKey));
        if (c.signInFirst) {
            signIn(s.account());
            ASSERT_EQ(s.secure(ProfileStore::kUnreadableProfilesKey), damaged);
        }
        c.act(session());
        EXPECT_TRUE(s.profiles().isEmpty());
        for (const char* key :
             {ProfileStore::kProfilesKey, ProfileStore::kUnreadableProfilesKey, ProfileStore::kActiveProfileKey}) {
            // Looks at what is stored on disk for each key; a missing entry counts as empty text.
            EXPECT_FALSE(s.secureOnDisk(key).value_or(QString()).contains("hunter2")) << key;
        }
        // Stricter than the search above: the copy's entry must be gone, not just free of the
        // password.
        EXPECT_EQ(s.secureOnDisk(ProfileStore::kUnreadableProfilesKey), std::nullopt);
    }
}

TEST_F(SessionServiceTest, AnUpdateIsRequiredByTheFlagOrAHigherMinimum)
{
    struct Case {
        const char* document;
        const char* installed;
        bool required;
    };
    // Versions are compared part by part as numbers: 1.2.10 is above 1.2.3 and 1.9.9 below 1.10.0,
    // where a comparison as text would give the opposite. What follows "+" does not count. With a
    // desktop section present, the minimum outside it is not applied.
    const Case cases[] = {
        {R"({"force_update":true})", "9.9.9", true},
        {R"({"min_app_version":"1.2.10"})", "1.2.3+40", true},
        {R"({"min_app_version":"1.9.9"})", "1.10.0", false},
        {R"({"min_app_version":"1.2.3"})", "1.2.3+1", false},
        {R"({"min_app_version":""})", "0.0.1", false},
        {R"({"min_app_version":"2.0","platforms":{"desktop":{"urls":[]}}})", "1.0.0", false},
        {R"({"force_update":"true"})", "1.0.0", false}, // unreadable: the default applies
    };
    EXPECT_FALSE(run(session().isUpdateRequired())); // nothing loaded yet: the default
    for (const Case& c : cases) {
        SCOPED_TRACE(c.document);
        // Each case replaces the served document and loads it again, so the answer comes from this
        // case's configuration.
        s.backend.addFile("/config-v2.enc", c.document);
        session().setAppVersion(c.installed);
        run(session().loadRemoteConfig());
        EXPECT_EQ(run(session().isUpdateRequired()), c.required);
    }
}
