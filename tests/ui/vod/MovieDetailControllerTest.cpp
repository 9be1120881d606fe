/*
 * Checks the controller behind a movie's page against a fake provider, a fake backend and a real
 * library. A test scripts the answers first, opens the movie through the navigator, then waits
 * until the details or the trailer have arrived. The tile's data shows at once and the provider's
 * details replace or add to it; trailer, play request, favourite and resume state build on both.
 * Going back closes a visit, which the tests use to reopen a movie or to try the next case.
 */
#include "DetailTestWorld.h"

#include "ui/vod/TrailerArgs.h"

#include "data/library/WatchProgress.h"

#include <QSignalSpy>

using TestSupport::run;
using TestSupport::waitUntil;

namespace {
// Differs from the poster in the details, so a cover address tells which of the two sources the
// page is showing.
const QString kPoster = QStringLiteral("http://img.test/tile.jpg");
} // namespace

class MovieDetailControllerTest : public DetailTestWorld {
protected:
    // Opens the page as a tile would, with a VodItem as the route argument. Extension and subtitle
    // are left out by default, so what shows up for them then comes from the details or a
    // fallback.
    MovieDetailController* openMovie(qint64 id, std::optional<QString> extension = std::nullopt,
                                     std::optional<QString> subtitle = std::nullopt)
    {
        VodItem movie = item(VodKind::movie, id, "Tile title", kPoster);
        movie.containerExtension = std::move(extension);
        movie.subtitle = std::move(subtitle);
        return open<MovieDetailController>(RouteNames::kMovieDetail, QVariant::fromValue(movie));
    }
    // Counts detail requests by their action, so other calls to the provider do not disturb the
    // number.
    int vodInfoRequests() const
    {
        int count = 0;
        for (const FakeRequest& request : m_provider.requests())
            count += request.param("action") == "get_vod_info" ? 1 : 0;
        return count;
    }
    // Waits for a trailer to be present, not for the lookup to end, so it suits movies that are
    // expected to have one. For others it would run to its time limit and return false.
    bool trailerSettled(MovieDetailController* movie)
    {
        return waitUntil([movie] { return movie->hasTrailer(); });
    }
};

TEST_F(MovieDetailControllerTest, LoadsTheDetailsIntoChipsAndSections)
{
    MovieDetailController* movie = openMovie(5);
    // Nothing has been answered yet, so this is the state drawn from the tile alone: its title and
    // poster over a skeleton.
    EXPECT_TRUE(movie->loading());
    EXPECT_EQ(movie->sectionsMode(), "skeleton");
    EXPECT_EQ(movie->title(), "Tile title");
    EXPECT_EQ(movie->coverUrl(), kPoster);
    ASSERT_TRUE(waitLoaded(movie));

    EXPECT_EQ(m_provider.lastRequest()->param("vod_id"), "5");
    EXPECT_EQ(movie->sectionsMode(), "sections");
    EXPECT_EQ(movie->errorKey(), std::nullopt);
    // The larger poster from the details has taken the tile's place.
    EXPECT_EQ(movie->coverUrl(), QString("https://image.fake-provider.test/poster5.jpg"));
    EXPECT_EQ(movie->chips(), (QStringList{"2021", "★ 7.1", "1h 30m", "1080p · 1920×1080", "Drama"}));
    EXPECT_EQ(movie->cast(), (QStringList{"Ann Actor", "Bob Actor", "Cy"}));
    EXPECT_EQ(movie->director(), "Jane Doe");
    EXPECT_EQ(movie->country(), "France");
    EXPECT_EQ(movie->backdropUrl(), "https://image.fake-provider.test/backdrop5.jpg");
    // The movie was opened without an extension, so this one comes from the details.
    EXPECT_EQ(movie->containerExtension(), "mkv");
}

// The backend is asked first by the movie-database id; the provider's own key stands in when the
// backend has none.
TEST_F(MovieDetailControllerTest, TrailerComesFromTheBackendFirstThenTheProvider)
{
    struct Case {
        const char* answer;
        int status;
        Trailer expected;
        const char* label;
    };
    // After one usable key come three ways of having none: a blank key, a refusal and data of the
    // wrong shape. All three fall back to the provider's key with the type Trailer, which also
    // decides the button's label.
    const Case cases[] = {
        {R"({"data":{"trailer":{"key":"abcdefghijk","type":"Teaser"}}})",
         200,
         {"abcdefghijk", "Teaser"},
         "vod.watch_teaser"},
        {R"({"data":{"trailer":{"key":" ","type":"Teaser"}}})",
         200,
         {"dQw4w9WgXcQ", "Trailer"},
         "vod.watch_trailer"},
        {R"({"error":"unknown"})", 404, {"dQw4w9WgXcQ", "Trailer"}, "vod.watch_trailer"},
        {R"({"data":[]})", 200, {"dQw4w9WgXcQ", "Trailer"}, "vod.watch_trailer"},
    };
    qint64 id = 10;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        m_backend.setAnswer("GET /metadata/videos", c.answer, c.status);
        // A new id for each case, because a lookup is remembered per movie and a repeated id could
        // get the previous case's answer.
        MovieDetailController* movie = openMovie(++id);
        ASSERT_TRUE(trailerSettled(movie));
        EXPECT_EQ(movie->trailer(), c.expected);
        EXPECT_EQ(movie->trailerLabelKeyText(), c.label);
        // The id sent is the one from the provider's details, not the movie's own: movie 11 is
        // asked for as 100011.
        EXPECT_EQ(m_backend.requests().back().param("tmdb_id"), std::to_string(100000 + id));
        m_navigator.back();
    }
}

TEST_F(MovieDetailControllerTest, TrailerLookupsAreSharedAndOnlyAnswersAreKept)
{
    m_backend.script("GET /metadata/videos", {200, R"({"data":{"trailer":{"key":"abcdefghijk"}}})", {}, 300});
    MovieDetailController* first = openMovie(7);
    ASSERT_TRUE(waitLoaded(first));
    // Reopened while the first lookup still runs: one backend request serves both visits.
    m_navigator.back();
    MovieDetailController* second = openMovie(7);
    // The second visit has a controller of its own, so a lookup they share has to live outside
    // both.
    EXPECT_NE(first, second);
    ASSERT_TRUE(trailerSettled(second));
    EXPECT_EQ(second->trailer()->key, "abcdefghijk");
    EXPECT_EQ(trailerRequests(), 1u);
    m_navigator.back();
    // A third visit, after the answer has arrived, is served from what was kept, so the number of
    // requests stays at one.
    ASSERT_TRUE(trailerSettled(openMovie(7)));
    EXPECT_EQ(trailerRequests(), 1u);
    m_navigator.back();

    // A refused lookup is asked again next visit; an answer without a key is remembered as none.
    m_backend.setAnswer("GET /metadata/videos", "{}", 404);
    // The trailer still settles after a refusal, because the provider's key takes over.
    ASSERT_TRUE(trailerSettled(openMovie(8)));
    m_navigator.back();
    m_backend.setAnswer("GET /metadata/videos", R"({"data":{"trailer":{"key":""}}})");
    ASSERT_TRUE(trailerSettled(openMovie(8)));
    m_navigator.back();
    ASSERT_TRUE(trailerSettled(openMovie(8)));
    // Movie 7 needed one request. Movie 8 asked on its refused visit and again on the next, where
    // the empty key was stored as an answer; its last visit asked nothing, which makes three.
    EXPECT_EQ(trailerRequests(), 3u);
}

TEST_F(MovieDetailControllerTest, NoMovieDatabaseIdAsksNoBackend)
{
    // A movie-database id of "0" counts as no id, so the provider's key is used directly, with the
    // blanks around it removed.
    m_provider.script("get_vod_info",
                      {200, R"({"info":{"tmdb_id":"0","youtube_trailer":" abcdefghijk "},"movie_data":{}})"});
    MovieDetailController* movie = openMovie(3);
    ASSERT_TRUE(trailerSettled(movie));
    EXPECT_EQ(movie->trailer(), (Trailer{"abcdefghijk", "Trailer"}));
    EXPECT_EQ(trailerRequests(), 0u);
}

TEST_F(MovieDetailControllerTest, FailedDetailsShowTheErrorYetPlayNowStillPlays)
{
    // One server error, then bodies sent with status 200 whose JSON has the wrong shape: a list at
    // the top, or the wrong type under info, video or movie_data.
    const FakeRule failures[] = {
        {500, std::string("oops")},
        {200, std::string("[1,2]")},
        {200, std::string(R"({"info":[1]})")},
        {200, std::string(R"({"info":{"video":"1080p"}})")},
        {200, std::string(R"({"movie_data":7})")},
    };
    for (const FakeRule& rule : failures) {
        SCOPED_TRACE(*rule.body);
        m_provider.script("get_vod_info", rule);
        MovieDetailController* movie = openMovie(4, QStringLiteral("avi"));
        ASSERT_TRUE(waitLoaded(movie));
        EXPECT_EQ(movie->errorKey(), QString("vod.detail_error"));
        EXPECT_EQ(movie->sectionsMode(), "error");
        EXPECT_FALSE(movie->hasInfo());
        EXPECT_EQ(movie->coverUrl(), kPoster);
        movie->playNow();
        ASSERT_TRUE(playedRequest().has_value());
        // Without details the address still comes together from the account, the movie's id and
        // the tile's extension, here 4.avi.
        EXPECT_EQ(playedRequest()->url, providerBase() + "movie/user/pass/4.avi");
        // Two steps back, first out of the player and then out of the movie page, so that the next
        // case starts from the same depth.
        m_navigator.back();
        m_navigator.back();
        m_provider.clearScripts();
    }
    // A lookup needs the id from the details, and none of these answers gave usable ones.
    EXPECT_EQ(trailerRequests(), 0u);
}

TEST_F(MovieDetailControllerTest, SignedOutShowsTheError)
{
    // Cleared before the page opens, so loading ends in the error without the provider being
    // asked.
    m_credentials->clear();
    MovieDetailController* movie = openMovie(4);
    ASSERT_TRUE(waitLoaded(movie));
    EXPECT_EQ(movie->errorKey(), QString("vod.detail_error"));
    EXPECT_EQ(vodInfoRequests(), 0);
}

TEST_F(MovieDetailControllerTest, AnEmptyAnswerIsAMovieWithoutDetails)
{
    m_provider.script("get_vod_info", {200, std::string()});
    MovieDetailController* movie = openMovie(4, std::nullopt, QStringLiteral("Comedy"));
    ASSERT_TRUE(waitLoaded(movie));
    // An empty body with status 200 is not a failure, unlike the malformed ones: the movie has
    // info, only with nothing in it.
    EXPECT_EQ(movie->errorKey(), std::nullopt);
    EXPECT_TRUE(movie->hasInfo());
    EXPECT_EQ(movie->sectionsMode(), "sections");
    // The genre chip falls back to the tile's subtitle when the details name none.
    EXPECT_EQ(movie->chips(), QStringList{"Comedy"});
    EXPECT_TRUE(movie->plot().isEmpty());
    EXPECT_TRUE(movie->cast().isEmpty());
    EXPECT_FALSE(movie->hasTrailer());
}

TEST_F(MovieDetailControllerTest, PlayNowBuildsTheMovieRequest)
{
    // Before the details arrive: the item's extension, else mp4.
    m_provider.script("get_vod_info", {200, std::nullopt, {}, {}, 0, true});
    MovieDetailController* waiting = openMovie(9);
    waiting->playNow();
    // Neither the tile nor the details have given an extension at this point, so mp4 is used.
    EXPECT_EQ(playedRequest()->url, providerBase() + "movie/user/pass/9.mp4");
    // Another tap while the player is open opens nothing more.
    waiting->playNow();
    // A second player page would have made the depth 4.
    EXPECT_EQ(m_navigator.depth(), 3);
    m_navigator.back();
    m_navigator.back();
    m_provider.clearScripts();

    // The tile says avi and the details say mkv. Once loaded, the details win, as the address
    // below shows.
    MovieDetailController* movie = openMovie(9, QStringLiteral("avi"));
    ASSERT_TRUE(waitLoaded(movie));
    movie->playNow();
    const std::optional<PlayRequest> request = playedRequest();
    ASSERT_TRUE(request);
    EXPECT_EQ(request->url, providerBase() + "movie/user/pass/9.mkv");
    EXPECT_EQ(request->title, "Tile title");
    EXPECT_FALSE(request->isLive);
    EXPECT_TRUE(request->playlist.empty());
    // With no playlist there is no position in one, which -1 stands for.
    EXPECT_EQ(request->startIndex, -1);
    PlayItem expected;
    expected.kind = MediaKind::movie;
    expected.id = 9;
    expected.title = "Tile title";
    // The item handed to the player carries the poster from the details, not the tile's.
    expected.posterUrl = "https://image.fake-provider.test/poster9.jpg";
    expected.playableId = 9;
    expected.containerExtension = "mkv";
    EXPECT_EQ(request->item, expected);
}

TEST_F(MovieDetailControllerTest, FavouriteAndResumeFollowTheLibrary)
{
    MovieDetailController* movie = openMovie(6);
    ASSERT_TRUE(waitLoaded(movie));
    QSignalSpy favourite(movie, &MovieDetailController::favouriteChanged);
    movie->toggleFavourite();
    ASSERT_TRUE(waitUntil([movie] { return movie->isFavourite(); }));
    // The check is for at least one signal, so it does not depend on how many times the library
    // reports a single toggle.
    EXPECT_GE(favourite.count(), 1);
    const FavouriteEntry stored = m_library->favourites().value(mediaItemKey(MediaKind::movie, 6));
    EXPECT_EQ(stored.title, "Tile title");
    // The tile had no subtitle. The favourite is stored with the genre and the poster from the
    // details.
    EXPECT_EQ(stored.subtitle, QString("Drama"));
    EXPECT_EQ(stored.posterUrl, QString("https://image.fake-provider.test/poster6.jpg"));
    movie->toggleFavourite();
    ASSERT_TRUE(waitUntil([movie] { return !movie->isFavourite(); }));

    EXPECT_FALSE(movie->resumable());
    // Builds the request without opening the player, which gives the item in the form the library
    // stores progress for.
    PlayItem played = movie->buildPlayRequest().item.value();
    // The duration comes before the position: 5,400,000 less 4,200,000 leaves 1,200,000 ms, the 20
    // minutes shown below.
    run(m_library->saveProgress(WatchProgress::fromPlayItem(played, 5'400'000, 4'200'000)));
    EXPECT_TRUE(movie->resumable());
    EXPECT_EQ(movie->resumeSubtitle(), "20m left");
}

// The page offers Resume exactly where the player picks the point up, so Resume never plays from
// the start: more than 5 s in and more than 30 s before the end.
TEST_F(MovieDetailControllerTest, ResumeIsOfferedOnlyWhereThePlayerResumes)
{
    struct Case {
        qint64 positionMs;
        qint64 durationMs;
        bool resumable;
        QString subtitle;
    };
    // The pairs sit on both sides of each limit. At 5,000 ms there is no offer, at 5,001 there is;
    // 570,000 of 600,000 leaves exactly 30 s and gives none, one millisecond less does. The
    // remaining time is not cut down to whole minutes: 594,999 ms reads 10m and 30,001 ms reads
    // 1m.
    const Case cases[] = {
        {44'000, 60'000, false, ""}, // stopped at 0:44 of a minute: 16 s left
        {5'000, 600'000, false, ""},   {5'001, 600'000, true, "10m left"},
        {570'000, 600'000, false, ""}, {569'999, 600'000, true, "1m left"},
    };
    MovieDetailController* movie = openMovie(6);
    ASSERT_TRUE(waitLoaded(movie));
    const PlayItem played = movie->buildPlayRequest().item.value();
    for (const Case& c : cases) {
        // Saves over the same movie's progress each time, and the open page follows without being
        // reloaded.
        run(m_library->saveProgress(WatchProgress::fromPlayItem(played, c.durationMs, c.positionMs)));
        EXPECT_EQ(movie->resumable(), c.resumable) << c.positionMs << " of " << c.durationMs;
        EXPECT_EQ(movie->resumeSubtitle(), c.subtitle) << c.positionMs << " of " << c.durationMs;
    }
}

TEST_F(MovieDetailControllerTest, AForeignRouteArgumentGivesAnEmptyMovie)
{
    // The argument is a string and not a VodItem, so the page gets a default item. Its id of 0 is
    // still sent to the provider, and loading ends normally.
    MovieDetailController* movie = open<MovieDetailController>(RouteNames::kMovieDetail, QStringLiteral("12"));
    EXPECT_EQ(movie->item().id, 0);
    EXPECT_EQ(movie->item().kind, VodKind::movie);
    EXPECT_EQ(movie->title(), "");
    ASSERT_TRUE(waitLoaded(movie));
    EXPECT_EQ(m_provider.lastRequest()->param("vod_id"), "0");
}

TEST_F(MovieDetailControllerTest, TheTrailerOpensWithItsKeyAndTheTitle)
{
    MovieDetailController* movie = openMovie(2);
    // The key arrives with the lookup, so the trailer has to be there before it can be opened.
    ASSERT_TRUE(trailerSettled(movie));
    movie->openTrailer();
    EXPECT_EQ(m_navigator.currentRoute(), RouteNames::kTrailer);
    // The page receives the key and the movie's title. No backend answer is set here, so the key
    // is the provider's.
    EXPECT_EQ(TrailerArgs::fromArgument(m_navigator.arguments()), (TrailerArgs{"dQw4w9WgXcQ", "Tile title"}));
}
