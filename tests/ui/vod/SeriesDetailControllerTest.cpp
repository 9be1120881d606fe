/*
 * Opens the series detail page on a scripted or default provider answer and checks what the
 * controller makes of it: seasons, episode strip, errors, favourites and the request handed to the
 * player. A test enters through openSeries, or through openAnswer when it needs its own JSON body,
 * and both wait for the load before returning. Play and resume are judged by the request the
 * player route receives, favourites and progress by the shared library. Tests that open several
 * answers in a row must call leave between them, so that the next open counts as a new visit.
 */
#include "DetailTestWorld.h"

#include "ui/vod/TrailerArgs.h"
#include "ui/vod/VodDetailRules.h"

#include "data/library/WatchProgress.h"

using TestSupport::run;
using TestSupport::waitUntil;

namespace {
// The extras are spliced in just before the closing brace, so they must start with a comma. With
// id 101 and no extras the result is {"id":"101","episode_num":1,"title":"T101"}. The episode
// number is fixed at 1, which is why a stored title reads "1. T101".
std::string episode(const std::string& id, const std::string& extras = "")
{
    return R"({"id":")" + id + R"(","episode_num":1,"title":"T)" + id + R"(")" + extras + "}";
}

// Ids stay strings here because a provider may send ones that are no numbers, such as "abc"
// further down.
QStringList ids(const QList<Episode>& episodes)
{
    QStringList result;
    for (const Episode& listed : episodes)
        result.append(listed.id);
    return result;
}
} // namespace

class SeriesDetailControllerTest : public DetailTestWorld {
protected:
    SeriesDetailController* openSeries(qint64 id = 3)
    {
        // The poster given here is the fallback that later checks expect as cover and as play item
        // poster when the provider sends none.
        SeriesDetailController* series = open<SeriesDetailController>(
            RouteNames::kSeriesDetail,
            QVariant::fromValue(item(VodKind::series, id, "Show", QStringLiteral("http://img.test/show.jpg"))));
        // EXPECT instead of ASSERT, since a fatal assertion needs a function that returns void.
        EXPECT_TRUE(waitLoaded(series));
        return series;
    }
    SeriesDetailController* openAnswer(const std::string& body)
    {
        // The body has to be scripted before the page opens, because opening it is what sends the
        // request.
        m_provider.script("get_series_info", {200, body});
        return openSeries();
    }
    // Back to the home page, so the next open is a new visit.
    void leave()
    {
        // Pops however many pages a test has pushed, the player included, and stops at the bottom
        // one.
        while (m_navigator.depth() > 1)
            m_navigator.back();
        m_provider.clearScripts();
    }
    static QList<qint64> seasonsOf(const SeriesDetailController* series) { return series->seasons(); }
};

TEST_F(SeriesDetailControllerTest, LoadsSeasonsAndEpisodesInTheProvidersOrder)
{
    SeriesDetailController* series = openSeries(3);
    EXPECT_EQ(m_provider.lastRequest()->param("series_id"), "3");
    EXPECT_EQ(series->errorKey(), std::nullopt);
    EXPECT_EQ(seasonsOf(series), (QList<qint64>{1, 2, 3}));
    EXPECT_EQ(series->selectedSeason(), 1);
    EXPECT_TRUE(series->showSeasonTabs());
    EXPECT_EQ(series->stripMode(), "list");
    EXPECT_TRUE(series->hasActions());
    EXPECT_EQ(series->genre(), QString("Drama"));
    EXPECT_EQ(series->plot(), QString("A plot."));
    // An empty cover leaves the tile's poster.
    EXPECT_EQ(series->coverUrl(), QString("http://img.test/show.jpg"));
    EXPECT_FALSE(series->hasTrailer());

    EpisodeListModel* model = series->episodeModel();
    // The model lists the selected season, not the whole series: four rows for season 1. Selecting
    // another season refills the same model, so the pointer stays usable after selectSeason.
    ASSERT_EQ(model->count(), 4);
    EXPECT_EQ(model->data(model->index(0), EpisodeListModel::TitleRole).toString(), "1. Series 3 - S1E1");
    EXPECT_EQ(model->data(model->index(1), EpisodeListModel::PlotRole).toString(), "Episode plot.");
    EXPECT_TRUE(model->anyPlot());
    series->selectSeason(2);
    // The default ids spell out their place: 30203 is series 3, season 02, episode 03.
    EXPECT_EQ(ids(model->episodes()), (QStringList{"30201", "30202", "30203", "30204"}));
}

// A key that is no number counts as season 1, so "x" and "1" compete for the same slot and the
// later one in the document wins. A parser that sorted its keys would put "x" last both times, and
// the second case would then give 901 instead of 101.
TEST_F(SeriesDetailControllerTest, SeasonKeysAreReadInDocumentOrder)
{
    struct Case {
        const char* name;
        std::string episodes;
        QList<qint64> seasons;
        QStringList season1;
        QStringList season2;
    };
    const Case cases[] = {
        {"x after 1 replaces it",
         "{\"2\":[" + episode("201") + "],\"1\":[" + episode("101") + "],\"x\":[" + episode("901") + "]}",
         {1, 2},
         {"901"},
         {"201"}},
        {"1 after x replaces it",
         "{\"x\":[" + episode("901") + "],\"2\":[" + episode("201") + "],\"1\":[" + episode("101") + "]}",
         {1, 2},
         {"101"},
         {"201"}},
        {"a value that is no list is skipped",
         "{\"1\":[" + episode("101") + "],\"2\":{\"a\":1}}",
         {1},
         {"101"},
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SeriesDetailController* series = openAnswer("{\"episodes\":" + c.episodes + "}");
        // Seasons come out in ascending order even where the document names 2 before 1.
        EXPECT_EQ(seasonsOf(series), c.seasons);
        EXPECT_EQ(series->selectedSeason(), 1);
        EXPECT_EQ(ids(series->episodesOf(1)), c.season1);
        // Asking for a season that was skipped gives an empty list, as in the third case.
        EXPECT_EQ(ids(series->episodesOf(2)), c.season2);
        // One season needs no tabs, so the third case hides them.
        EXPECT_EQ(series->showSeasonTabs(), c.seasons.size() >= 2);
        leave();
    }
}

// Season 0 sorts first and is selected although it holds nothing, so the strip is empty while the
// actions stay: season 1 still has something to play. Play now moves the selection to season 1 and
// starts at its first episode.
TEST_F(SeriesDetailControllerTest, AnEmptySeasonZeroIsChosenFirstAndPlayNowMovesOn)
{
    SeriesDetailController* series =
        openAnswer("{\"episodes\":{\"1\":[" + episode("101") + "," + episode("102") + "],\"0\":[]}}");
    EXPECT_EQ(seasonsOf(series), (QList<qint64>{0, 1}));
    EXPECT_EQ(series->selectedSeason(), 0);
    EXPECT_EQ(series->stripMode(), "empty");
    EXPECT_TRUE(series->hasActions());
    series->playNow();
    EXPECT_EQ(series->selectedSeason(), 1);
    ASSERT_TRUE(playedRequest());
    // The fixture's episodes name no container, and the address then ends in mp4.
    EXPECT_EQ(playedRequest()->url, providerBase() + "series/user/pass/101.mp4");
    EXPECT_EQ(playedRequest()->startIndex, 0);
    EXPECT_EQ(playedRequest()->playlist.size(), 2u);
}

// The info block is read before the episodes. An answer whose episodes cannot be read is therefore
// an error that still leaves plot, trailer and cover in place.
TEST_F(SeriesDetailControllerTest, FailuresShowTheErrorAndKeepWhatWasReadBefore)
{
    const std::string failures[] = {
        "[1]",
        R"({"info":"x"})",
        R"({"info":{"plot":" P ","youtube_trailer":"abcdefghijk","cover":"http://img.test/c.jpg"},"episodes":[1]})",
        R"({"info":{"plot":" P ","youtube_trailer":"abcdefghijk","cover":"http://img.test/c.jpg"},"episodes":{"1":[1]}})",
        R"({"info":{"plot":" P ","youtube_trailer":"abcdefghijk","cover":"http://img.test/c.jpg"},"episodes":{"1":[{"id":"1","info":[]}]}})",
    };
    for (size_t index = 0; index < std::size(failures); ++index) {
        SCOPED_TRACE(failures[index]);
        SeriesDetailController* series = openAnswer(failures[index]);
        EXPECT_EQ(series->errorKey(), QString("vod.detail_error"));
        EXPECT_EQ(series->stripMode(), "error");
        EXPECT_FALSE(series->hasActions());
        EXPECT_FALSE(series->showSeasonTabs());
        // Entries 0 and 1 carry no readable info block; from index 2 on it is intact and the fault
        // lies in the episodes. The plot " P " also shows that the text is trimmed.
        if (index >= 2) {
            EXPECT_EQ(series->plot(), QString("P"));
            EXPECT_EQ(series->trailer(), (Trailer{"abcdefghijk", "Trailer"}));
            EXPECT_EQ(series->coverUrl(), QString("http://img.test/c.jpg"));
        }
        leave();
    }
    // No episodes at all is no failure: there is nothing to play.
    SeriesDetailController* empty = openAnswer(R"({"info":{"movie_image":"http://img.test/m.jpg"}})");
    EXPECT_EQ(empty->errorKey(), std::nullopt);
    EXPECT_EQ(empty->stripMode(), "empty");
    EXPECT_FALSE(empty->hasActions());
    // With no cover in the answer, movie_image takes its place.
    EXPECT_EQ(empty->coverUrl(), QString("http://img.test/m.jpg"));
}

TEST_F(SeriesDetailControllerTest, AnEpisodePlaysWithItsSeasonAsThePlaylist)
{
    SeriesDetailController* series = openSeries(3);
    series->selectSeason(2);
    // The index counts from 0 within the selected season, so 2 is the third episode, 30203.
    series->playEpisodeAt(2);
    const std::optional<PlayRequest> request = playedRequest();
    ASSERT_TRUE(request);
    EXPECT_EQ(request->url, providerBase() + "series/user/pass/30203.mp4");
    EXPECT_EQ(request->title, "Show · 3. Series 3 - S2E3");
    EXPECT_EQ(request->description, QString("Episode plot."));
    EXPECT_EQ(request->startIndex, 2);
    ASSERT_EQ(request->playlist.size(), 4u);
    // Each playlist entry keeps its own container: mp4 for the third episode, mkv for the fourth.
    EXPECT_EQ(request->playlist[3].url, providerBase() + "series/user/pass/30204.mkv");
    // Entries do not nest: an entry has no playlist of its own, and its start index is -1.
    EXPECT_TRUE(request->playlist[3].playlist.empty());
    EXPECT_EQ(request->playlist[3].startIndex, -1);
    PlayItem expected;
    expected.kind = MediaKind::series;
    // The item's id is that of the series, while playableId names the episode. Saved progress uses
    // the same pair, which is how resume finds its way back.
    expected.id = 3;
    expected.title = "Show";
    expected.posterUrl = "http://img.test/show.jpg";
    expected.playableId = 30203;
    expected.containerExtension = "mp4";
    expected.season = 2;
    expected.episodeNum = 3;
    expected.episodeTitle = "3. Series 3 - S2E3";
    EXPECT_EQ(request->item, expected);
}

TEST_F(SeriesDetailControllerTest, ResumeFindsItsEpisodeInAnySeason)
{
    SeriesDetailController* series = openSeries(3);
    EXPECT_FALSE(series->resumable());
    // Saved without a season: the episode is looked for in every season.
    WatchProgress progress;
    progress.kind = MediaKind::series;
    progress.id = 3;
    progress.title = "Show";
    progress.playableId = 30302;
    progress.positionMs = 600'000;
    progress.durationMs = 1'800'000;
    // Saved while the page is open: resume must become available without a reload. 1,800,000 ms
    // less 600,000 ms leaves 1,200,000 ms, shown as 20m.
    run(m_library->saveProgress(progress));
    ASSERT_TRUE(series->resumable());
    EXPECT_EQ(series->resumeSubtitleText(), "20m left");
    series->resume();
    // Episode 30302 sits in season 3 at index 1, so resuming moves the selection there from season
    // 1 and passes that season as the playlist.
    EXPECT_EQ(series->selectedSeason(), 3);
    ASSERT_TRUE(playedRequest());
    EXPECT_EQ(playedRequest()->startIndex, 1);
    EXPECT_EQ(playedRequest()->playlist.size(), 4u);
    EXPECT_EQ(playedRequest()->url, providerBase() + "series/user/pass/30302.mkv");
    m_navigator.back();

    // An episode no longer listed plays alone from the entry itself.
    progress.playableId = 77;
    // No season lists id 77, so address, title and container come from these saved fields.
    progress.season = 2;
    progress.episodeNum = 5;
    progress.episodeTitle = "Gone";
    progress.containerExtension = "avi";
    run(m_library->saveProgress(progress));
    EXPECT_EQ(series->resumeSubtitleText(), "S2:E5 · 20m left");
    series->resume();
    ASSERT_TRUE(playedRequest());
    EXPECT_EQ(playedRequest()->url, providerBase() + "series/user/pass/77.avi");
    EXPECT_EQ(playedRequest()->title, "Show · Gone");
    EXPECT_TRUE(playedRequest()->playlist.empty());
    // The saved entry has no poster, so the series' own is used.
    EXPECT_EQ(playedRequest()->item->posterUrl, QString("http://img.test/show.jpg"));
}

TEST_F(SeriesDetailControllerTest, EpisodeFavouritesNeedANumericId)
{
    SeriesDetailController* series = openAnswer(
        "{\"episodes\":{\"1\":[" + episode("101", R"(,"info":{"movie_image":"http://img.test/e.jpg"})") + "," +
        episode("abc") + "," + R"({"id":"x2","episode_num":"2"})" + "]}}");
    EpisodeListModel* model = series->episodeModel();
    EXPECT_TRUE(model->data(model->index(0), EpisodeListModel::FavouriteToggleableRole).toBool());
    EXPECT_FALSE(model->data(model->index(1), EpisodeListModel::FavouriteToggleableRole).toBool());

    series->toggleEpisodeFavouriteAt(0);
    // The toggle is stored asynchronously, so the heart is awaited instead of read at once.
    ASSERT_TRUE(waitUntil([&] { return model->data(model->index(0), EpisodeListModel::FavouriteRole).toBool(); }));
    const FavouriteEntry stored = m_library->favourites().value(mediaItemKey(MediaKind::episode, 101));
    EXPECT_EQ(stored.title, "1. T101");
    EXPECT_EQ(stored.subtitle, QString("Show"));
    EXPECT_EQ(stored.parentId, 3);
    EXPECT_EQ(stored.season, 1);
    EXPECT_EQ(stored.posterUrl, QString("http://img.test/e.jpg"));
    EXPECT_EQ(stored.containerExtension, QString("mp4"));

    // Ids that are no numbers would all share one key: their hearts do nothing, yet they play (as 0).
    series->toggleEpisodeFavouriteAt(1);
    series->toggleEpisodeFavouriteAt(2);
    // Flushing lets any write the two presses might have caused land first; otherwise the checks
    // below could pass too early.
    run(m_store->metaBox().flush());
    EXPECT_FALSE(m_library->isFavourite(MediaKind::episode, 0));
    EXPECT_FALSE(model->data(model->index(2), EpisodeListModel::FavouriteRole).toBool());
    series->playEpisodeAt(2);
    ASSERT_TRUE(playedRequest());
    EXPECT_EQ(playedRequest()->url, providerBase() + "series/user/pass/0.mp4");
    // An episode without a numeric id still counts in the playlist, so the start index matches its
    // row.
    EXPECT_EQ(playedRequest()->startIndex, 2);

    series->toggleFavourite();
    ASSERT_TRUE(waitUntil([series] { return series->isFavourite(); }));
}

// An argument that is no catalogue item falls back to an empty series with id 0. The page still
// loads and asks the provider for that id.
TEST_F(SeriesDetailControllerTest, AForeignRouteArgumentGivesAnEmptySeries)
{
    SeriesDetailController* series = open<SeriesDetailController>(RouteNames::kSeriesDetail, QVariant(5));
    EXPECT_EQ(series->item().kind, VodKind::series);
    EXPECT_EQ(series->item().id, 0);
    EXPECT_EQ(series->coverUrl(), std::nullopt);
    ASSERT_TRUE(waitLoaded(series));
    EXPECT_EQ(m_provider.lastRequest()->param("series_id"), "0");
}

TEST_F(SeriesDetailControllerTest, TheTrailerComesFromTheProviderKey)
{
    SeriesDetailController* series =
        openAnswer(R"({"info":{"youtube_trailer":" abcdefghijk "},"episodes":{"1":[)" + episode("1") + "]}}");
    ASSERT_TRUE(series->hasTrailer());
    EXPECT_EQ(series->trailerLabelKeyText(), "vod.watch_trailer");
    series->openTrailer();
    // The key arrives trimmed, and the title passed on is the series' own.
    EXPECT_EQ(TrailerArgs::fromArgument(m_navigator.arguments()), (TrailerArgs{"abcdefghijk", "Show"}));
}
