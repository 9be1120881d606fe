// The real program driven with the keyboard alone through the movie and series hubs: a category
// chosen, a movie's detail page opened and left again onto the same tile; a movie played from its
// detail page and offered to resume with the time left; an episode of a series' second season
// played to its end, after which the next one follows. Screenshots of each step go to
// <build>/screenshots.
#include "KeyboardRun.h"

#include <gtest/gtest.h>

#include <QRect>

#include <algorithm>
#include <optional>

namespace {
constexpr char kProgressBox[] = "kavren_progress";
constexpr char kMetaBox[] = "kavren_meta";
constexpr char kAutoplayKey[] = "pref_autoplay_next";
// Forward seeks of ten seconds from the first kept point (five seconds in) past the end of the
// forty-second clip.
constexpr int kSeeksToTheEnd = 4;
// A movie stopped past this point, and more than half a minute before its end, opens again there.
constexpr qint64 kResumablePositionMs = 5000;
// Shorter than a grid tile's edge, longer than any glyph's.
constexpr int kTileEdgeLength = 90;
// The hubs' own rows above the provider's categories: all, favourites, manage folders, continue
// watching, recently added, top rated; the series hub has favourite episodes too.
constexpr int kFirstMovieCategoryRow = 6;
constexpr int kFirstSeriesCategoryRow = 7;

// Where the focus border stands below the hub's header; nothing when no tile there has it.
std::optional<QRect> focusedTile(const QImage& window)
{
    return ProgramDriver::focusFrame(window, kTileEdgeLength, window.height() / 6);
}

// The last id the provider was asked to describe with this action ("get_vod_info" takes vod_id,
// "get_series_info" series_id); "" while none was.
std::string lastInfoId(const FakeProvider& provider, const std::string& action, const std::string& idName)
{
    const std::vector<FakeRequest> requests = provider.requests();
    const auto found = std::find_if(requests.rbegin(), requests.rend(),
                                    [&](const FakeRequest& request) { return request.param("action") == action; });
    return found == requests.rend() ? std::string() : found->param(idName);
}

class VodRun : public KeyboardRun {
protected:
    // How often the provider was asked for this episode's stream.
    size_t episodeRequests(long long episodeId)
    {
        const std::string tail = "/" + std::to_string(episodeId) + ".";
        const std::vector<FakeRequest> requests = m_driver.provider().requests();
        return size_t(std::count_if(requests.begin(), requests.end(), [&](const FakeRequest& request) {
            return request.path.rfind("/series/", 0) == 0 && request.path.find(tail) != std::string::npos;
        }));
    }

    // From home, whose first tile has the focus, along the destination row to this tile (1 movies,
    // 2 series) and into its hub, standing still.
    bool openHub(int tile, QImage* hub)
    {
        return steps(XcbKeyboard::kRight, tile) && step(XcbKeyboard::kReturn, kNewScreenShare, hub);
    }

    // From the first category row down to this one and chosen: its grid stands on screen.
    bool chooseCategory(int row)
    {
        return steps(XcbKeyboard::kDown, row) && step(XcbKeyboard::kReturn, kNewScreenShare);
    }

    // Presses the key and waits for a new page (a detail page, the player, back to the one before).
    bool toNewPage(uint32_t key, QImage* page = nullptr) { return step(key, kNewScreenShare, page); }

    // Until the focus border stands still somewhere below the header; where is handed back.
    bool waitForFocusedTile(QRect* where)
    {
        std::optional<QRect> found;
        const bool shown = waitForStill([&](const QImage& image) {
            found = focusedTile(image);
            return found.has_value();
        });
        if (shown)
            *where = *found;
        return shown;
    }
};
} // namespace

TEST_F(VodRun, AMovieTileLeftForItsDetailPageHasTheFocusAgainOnTheWayBack)
{
    ASSERT_TRUE(homeOfFirstAccount()) << shot("vod-home-missing");
    QImage hub;
    ASSERT_TRUE(openHub(1, &hub)) << shot("vod-movies-missing");
    shot("vod-01-movies");

    ASSERT_TRUE(chooseCategory(kFirstMovieCategoryRow)) << shot("vod-category-missing");
    shot("vod-02-category");
    // Into the grid, one tile along and one row down.
    ASSERT_TRUE(step(XcbKeyboard::kRight) && step(XcbKeyboard::kRight) && step(XcbKeyboard::kDown))
        << shot("vod-grid-unfocused");
    QRect tile;
    ASSERT_TRUE(waitForFocusedTile(&tile)) << shot("vod-tile-unfocused");
    shot("vod-03-tile");

    ASSERT_TRUE(toNewPage(XcbKeyboard::kReturn)) << shot("vod-detail-missing");
    ASSERT_TRUE(m_driver.waitForProviderAction("get_vod_info")) << shot("vod-detail-unasked");
    shot("vod-04-detail");

    ASSERT_TRUE(toNewPage(XcbKeyboard::kEscape)) << shot("vod-back-missing");
    QRect again;
    ASSERT_TRUE(waitForFocusedTile(&again)) << shot("vod-back-unfocused");
    shot("vod-05-back");
    EXPECT_LT((again.center() - tile.center()).manhattanLength(), 4)
        << "focus at " << again.x() << "," << again.y() << ", was at " << tile.x() << "," << tile.y();

    ASSERT_TRUE(m_driver.closeWindow())
        << "no clean end after its window was closed (exit " << m_driver.exitCode() << ")";
}

TEST_F(VodRun, AMoviePlayedFromItsDetailPageIsOfferedToResumeWithTheTimeLeft)
{
    ASSERT_TRUE(homeOfFirstAccount()) << shot("resume-home-missing");
    ASSERT_TRUE(openHub(1, nullptr) && chooseCategory(kFirstMovieCategoryRow) && step(XcbKeyboard::kRight))
        << shot("resume-grid-missing");
    QImage detail;
    ASSERT_TRUE(toNewPage(XcbKeyboard::kReturn, &detail)) << shot("resume-detail-missing");
    ASSERT_TRUE(m_driver.waitForProviderAction("get_vod_info"));
    const std::string movieId = lastInfoId(m_driver.provider(), "get_vod_info", "vod_id");
    shot("resume-01-detail");

    // Play now has the focus. The player asks the stream server for the movie, a clip long enough
    // that the point it stops at lies well before its end.
    FakeStreamServer& streams = m_driver.provider().streams();
    streams.setVodClip("vod-long.mp4");
    ASSERT_TRUE(m_driver.press(XcbKeyboard::kReturn));
    ASSERT_TRUE(m_driver.waitUntil([&] { return streams.requestCount() > 0; }))
        << "the movie was not asked for; see " << shot("resume-stream-unasked");
    // The picture moves: no waiting for it to stand still.
    ASSERT_TRUE(m_driver.waitForChangeFrom(detail, kNewScreenShare)) << shot("resume-player-missing");
    shot("resume-02-playing");
    // Past the point from which a movie resumes; the player keeps the point as it goes.
    const std::string key = "movie:" + movieId;
    ASSERT_TRUE(m_driver.waitForProfileValue(kProgressBox, key, [](const QVariant& progress) {
        return progress.toMap().value("positionMs").toLongLong() > kResumablePositionMs;
    })) << shot("resume-progress-missing");

    // Back on the detail page, which now offers to resume.
    ASSERT_TRUE(toNewPage(XcbKeyboard::kEscape)) << shot("resume-back-missing");
    QImage resumable;
    const bool offered = waitForStill(
        [&](const QImage& image) {
            return WindowCapture::differenceFraction(withoutClock(image), withoutClock(detail)) > kFocusMoveShare;
        },
        &resumable);
    QVariantMap stored;
    m_driver.waitForProfileValue(kProgressBox, key, [&](const QVariant& progress) {
        stored = progress.toMap();
        return true;
    });
    EXPECT_TRUE(offered) << "stored " << stored.value("positionMs").toLongLong() << " ms of "
                         << stored.value("durationMs").toLongLong() << "; see " << shot("resume-offer-missing");
    shot("resume-03-offered");

    ASSERT_TRUE(m_driver.closeWindow())
        << "no clean end after its window was closed (exit " << m_driver.exitCode() << ")";
}

TEST_F(VodRun, AnEpisodeOfTheSecondSeasonPlaysToItsEndAndTheNextOneFollows)
{
    ASSERT_TRUE(homeOfFirstAccount()) << shot("season-home-missing");
    // Autoplay of the next episode is off on a fresh installation: on in the settings, the third
    // column's third tile (the focus opens on the top bar's button above that column).
    ASSERT_TRUE(steps(XcbKeyboard::kDown, 2) && toNewPage(XcbKeyboard::kReturn) && steps(XcbKeyboard::kDown, 3))
        << shot("season-autoplay-unfocused");
    ASSERT_TRUE(step(XcbKeyboard::kReturn) && step(XcbKeyboard::kUp) && step(XcbKeyboard::kReturn))
        << shot("season-autoplay-unchosen");
    ASSERT_TRUE(m_driver.waitForStoredValue(kMetaBox, kAutoplayKey, true)) << shot("season-autoplay-unstored");
    // Home again, its focus back up on the first tile.
    ASSERT_TRUE(toNewPage(XcbKeyboard::kEscape) && steps(XcbKeyboard::kUp, 2)) << shot("season-home-again");

    ASSERT_TRUE(openHub(2, nullptr) && chooseCategory(kFirstSeriesCategoryRow) && step(XcbKeyboard::kRight))
        << shot("season-grid-missing");
    ASSERT_TRUE(toNewPage(XcbKeyboard::kReturn)) << shot("season-detail-missing");
    ASSERT_TRUE(m_driver.waitForProviderAction("get_series_info"));
    const long long seriesId = std::stoll(lastInfoId(m_driver.provider(), "get_series_info", "series_id"));
    shot("season-01-detail");

    // Play now has the focus; below it, the chosen (first) season's chip. The second season's chip
    // chosen, then its first episode below it.
    ASSERT_TRUE(step(XcbKeyboard::kDown) && step(XcbKeyboard::kRight) && step(XcbKeyboard::kReturn))
        << shot("season-second-unchosen");
    ASSERT_TRUE(step(XcbKeyboard::kDown)) << shot("season-episode-unfocused");
    QImage season;
    ASSERT_TRUE(waitForStill([](const QImage&) { return true; }, &season));
    shot("season-02-second-season");
    ASSERT_TRUE(m_driver.press(XcbKeyboard::kReturn));
    ASSERT_TRUE(m_driver.waitUntil([&] { return episodeRequests(seriesId * 10000 + 201) > 0; }))
        << "the second season's first episode was not asked for; see " << shot("season-episode-unasked");
    ASSERT_TRUE(m_driver.waitForChangeFrom(season, kNewScreenShare)) << shot("season-player-missing");
    shot("season-03-playing");

    // Once it has played a while (its progress kept under the series), on to the end of the clip; the
    // next episode follows by itself.
    const long long firstEpisode = seriesId * 10000 + 201;
    ASSERT_TRUE(m_driver.waitForProfileValue(kProgressBox, "series:" + std::to_string(seriesId),
                                             [&](const QVariant& progress) {
                                                 return progress.toMap().value("playableId").toLongLong() ==
                                                        firstEpisode;
                                             }))
        << shot("season-progress-missing");
    // "l" seeks forward whatever control the player's bar has focused.
    ASSERT_TRUE(m_driver.type(std::string(kSeeksToTheEnd, 'l')));
    EXPECT_TRUE(m_driver.waitUntil([&] { return episodeRequests(seriesId * 10000 + 202) > 0; }))
        << "the next episode did not follow; see " << shot("season-next-missing");
    shot("season-04-next");

    ASSERT_TRUE(m_driver.closeWindow())
        << "no clean end after its window was closed (exit " << m_driver.exitCode() << ")";
}
