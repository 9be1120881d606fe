/*
 * Exercises the provider client against a fake server: how requests are built, which answers count
 * as lists or objects, and how failures surface. A test either uses the fake catalogue's normal
 * answer or scripts one for a named action, then runs the client's task to its end. Stream
 * addresses, guide text and the service that hands out clients need no server and are tested on
 * their own. The service depends on the current credentials object and must be given one before it
 * can supply a client.
 */
#include "support/CaseLabel.h"
#include "support/ProviderTestSupport.h"

#include "data/CurrentCredentialsService.h"
#include "data/models/CatalogCodec.h"
#include "data/models/VodInfo.h"
#include "data/provider/ProviderClient.h"
#include "data/provider/ProviderService.h"
#include "data/provider/StateError.h"

#include "platform/json/JsonError.h"

namespace {
class ProviderClientTest : public FakeProviderTest {
protected:
    // Defaults match the account that most tests use; a test with other credentials must also
    // register them with the fake provider.
    ProviderClient client(const QString& server, const QString& user = "user", const QString& pass = "pass") const
    {
        return ProviderClient(StreamCredentials{server, user, pass, SourceType::xtream});
    }
    ProviderClient client() const { return client(baseUrl()); }
};

TEST_F(ProviderClientTest, CredentialsWithSpecialCharactersArriveIntact)
{
    // Left unescaped, characters such as & and # would split or end the query. The "%20" in the
    // password must arrive as those three characters and not as a space.
    const QString user = QString::fromUtf8("ana+bo&x=1");
    const QString pass = QString::fromUtf8("p%20 #=&+é/ß");
    m_provider.setAccount(user.toStdString(), pass.toStdString());
    const JsonObject account = TestSupport::run(client(baseUrl(), user, pass).getAccountInfo());
    EXPECT_EQ(account["user_info"]["auth"].toInteger(), 1);
    const FakeRequest sent = *m_provider.lastRequest();
    EXPECT_EQ(sent.param("username"), user.toStdString());
    EXPECT_EQ(sent.param("password"), pass.toStdString());
    // The account request is the one without an action, so the parameter must be absent and not
    // just empty.
    EXPECT_FALSE(sent.has("action"));
}

TEST_F(ProviderClientTest, BuildsTheSameRequestWithOrWithoutTrailingSlash)
{
    const QUrl withSlash = client("http://host:8080/").requestUrl("get_short_epg", {{"stream_id", "5"}});
    const QUrl withoutSlash = client("http://host:8080").requestUrl("get_short_epg", {{"stream_id", "5"}});
    EXPECT_EQ(withSlash, withoutSlash);
    EXPECT_EQ(withSlash.toString(),
              "http://host:8080/player_api.php?username=user&password=pass&action=get_short_epg&stream_id=5");
    // An extra parameter with an existing name replaces the value in its place instead of being
    // added again, so password becomes x and stays second. The empty action is left out.
    EXPECT_EQ(client("http://h").requestUrl("", {{"password", "x"}, {"a", "1"}}).query(),
              "username=user&password=x&a=1");
}

TEST_F(ProviderClientTest, ListsFollowTheContentType)
{
    EXPECT_EQ(TestSupport::run(client().getLiveCategories()).size(), m_provider.catalogue().options().categoryCount);
    // The wrong content type alone makes the category list empty; it is not an error.
    m_provider.script("get_vod_categories", {.contentType = "text/html"});
    EXPECT_TRUE(TestSupport::run(client().getVodCategories()).isEmpty());
    // A valid body that is an object where a list belongs also gives an empty list.
    m_provider.script("get_series_categories", {.body = R"({"error":"x"})"});
    EXPECT_TRUE(TestSupport::run(client().getSeriesCategories()).isEmpty());
}

TEST_F(ProviderClientTest, ObjectsMustBeObjectsOrEmpty)
{
    const JsonObject info = TestSupport::run(client().getVodInfo(50001));
    EXPECT_EQ(VodInfo::fromProviderJson(info).containerExtension, QString("mkv"));
    EXPECT_EQ(m_provider.lastRequest()->param("vod_id"), "50001");

    m_provider.script("get_vod_info", {.body = "[]"});
    // An array throws even when it is empty, whereas the empty body scripted next counts as an
    // empty object.
    EXPECT_THROW(TestSupport::run(client().getVodInfo(1)), JsonTypeError);
    m_provider.script("get_vod_info", {.body = ""});
    EXPECT_TRUE(TestSupport::run(client().getVodInfo(1)).isEmpty());
    // A body that breaks off is reported as an HTTP failure of kind badBody, not as a JSON type
    // error.
    m_provider.script("get_vod_info", {.body = "{\"info\":", .times = 1});
    EXPECT_EQ(httpFailure(client().getVodInfo(1)), HttpErrorKind::badBody);
}

TEST_F(ProviderClientTest, SeriesInfoKeepsTheProviderOrder)
{
    m_provider.script("get_series_info", {.body = R"({"episodes":{"10":[],"2":[],"1":[{"id":"5"}]}})"});
    const JsonObject info = TestSupport::run(client().getSeriesInfo(7000));
    QStringList seasons;
    for (const JsonMember& season : info["episodes"].object())
        seasons.append(QString::fromUtf8(season.key));
    // Seasons stay in the order sent; sorting would give 1, 2, 10 or 1, 10, 2.
    EXPECT_EQ(seasons, QStringList({"10", "2", "1"}));
}

TEST_F(ProviderClientTest, ShortEpgTakesListingsOrABareList)
{
    const JsonArray listings = TestSupport::run(client().getShortEpg(1001));
    ASSERT_EQ(listings.size(), 4);
    // The title is still encoded when it leaves the client, so the caller has to pass it through
    // decodeEpgText.
    EXPECT_EQ(decodeEpgText(listings[1]["title"].toString()), QString::fromUtf8("Les Échos du soir"));
    m_provider.script("get_short_epg", {.body = R"([{"title":"x"}])"});
    EXPECT_EQ(TestSupport::run(client().getShortEpg(1)).size(), 1);
    // A null listings member means no programmes and does not throw.
    m_provider.script("get_short_epg", {.body = R"({"epg_listings":null})"});
    EXPECT_TRUE(TestSupport::run(client().getShortEpg(1)).isEmpty());
}

TEST_F(ProviderClientTest, StreamListsComeAsBytesForTheWorker)
{
    const QByteArray movies = TestSupport::run(client().getVodStreams());
    EXPECT_EQ(decodeMovieList(movies).size(), m_provider.catalogue().options().movieCount);
    m_provider.script("get_live_streams", {.contentType = "text/html"});
    // The client hands over the bytes without acting on the content type, unlike the category
    // lists above, so an answer labelled as HTML still decodes in full.
    EXPECT_EQ(decodeLiveChannelList(TestSupport::run(client().getLiveStreams())).size(),
              m_provider.catalogue().options().liveCount);
    m_provider.script("get_series", {.status = 500});
    EXPECT_EQ(httpFailure(client().getSeries()), HttpErrorKind::status);
}

TEST(ProviderStreamUrls, PutCredentialsRawAndExtensionsOnlyWhenSafe)
{
    const ProviderClient provider(StreamCredentials{"http://h:1", "a/b", "p@ss", SourceType::xtream});
    // The slash and the @ go into the path unescaped, so user "a/b" takes up two path segments.
    EXPECT_EQ(provider.liveStreamUrl(12), "http://h:1/live/a/b/p@ss/12.m3u8");
    EXPECT_EQ(provider.movieUrl(5, "mkv"), "http://h:1/movie/a/b/p@ss/5.mkv");
    EXPECT_EQ(provider.seriesEpisodeUrl(9, "MP4"), "http://h:1/series/a/b/p@ss/9.MP4");
    // Each of these is replaced by mp4: empty, too long at eleven letters, or holding a character
    // outside plain letters and digits. An accepted extension keeps its case, as MP4 does above.
    for (const char* extension : {"", "m3u8?x=1", "../../etc", "abcdefghijk", "mp 4", "é"})
        EXPECT_EQ(provider.movieUrl(5, QString::fromUtf8(extension)), "http://h:1/movie/a/b/p@ss/5.mp4")
            << extension;
}

struct EpgCase {
    const char* given;
    const char* expected;
};

void PrintTo(const EpgCase& c, std::ostream* os)
{
    printCaseLabel(c.given, os);
}

class DecodeEpgText : public testing::TestWithParam<EpgCase> {};

TEST_P(DecodeEpgText, DecodesOrGivesTheTextBack)
{
    EXPECT_EQ(decodeEpgText(QString::fromUtf8(GetParam().given)), QString::fromUtf8(GetParam().expected));
}

// Missing padding, the URL-safe alphabet and a percent-encoded slash are all accepted, and the
// result is trimmed. Text that cannot be decoded comes back unchanged, including input with one
// padding sign too many or a line break inside.
INSTANTIATE_TEST_SUITE_P(Cases, DecodeEpgText,
                         testing::Values(EpgCase{"", ""}, EpgCase{"TmV3cw==", "News"}, EpgCase{"TmV3cw", "News"},
                                         EpgCase{"IE5ld3Mg", "News"}, EpgCase{"w4ltaXNzaW9u", "Émission"},
                                         EpgCase{"Pz8_", "??\?"}, EpgCase{"Pz8%2F", "??\?"},
                                         EpgCase{"Plain title!", "Plain title!"}, EpgCase{"/w==", "/w=="},
                                         EpgCase{"TmV3cw===", "TmV3cw==="}, EpgCase{"QUJD\nREVG", "QUJD\nREVG"}));

TEST(ProviderService, OneClientPerCredentialsObject)
{
    CurrentCredentialsService credentials;
    ProviderService service(credentials);
    // A try block is used so that the message can be compared as well; ADD_FAILURE covers the case
    // where nothing is thrown.
    try {
        service.client();
        ADD_FAILURE() << "signed out must fail";
    } catch (const StateError& error) {
        EXPECT_STREQ(error.what(), "No stream credentials — the user is not signed in.");
    }
    const StreamCredentials values{"http://h", "u", "p", SourceType::xtream};
    credentials.setCredentials(std::make_shared<const StreamCredentials>(values));
    const auto first = service.client();
    EXPECT_EQ(service.client(), first);
    // The values are equal but the object is new, and that is enough for a new client: the service
    // goes by the object's identity, not its contents.
    credentials.setCredentials(std::make_shared<const StreamCredentials>(values));
    EXPECT_NE(service.client(), first);
    // The base address gains a trailing slash, which the server text given above did not have.
    EXPECT_EQ(service.client()->baseUrl(), "http://h/");
}
} // namespace
