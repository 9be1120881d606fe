/*
 * Builds a provider's answers as JSON or M3U text by appending fields, with no JSON library and no
 * randomness. An item's index decides its id, category and oddities, so a list and the detail
 * calls can agree without a shared table; the options are the only state. With quirks on, the
 * oddities recur at different periods, such as every 7th or 13th item, so they meet in varied
 * combinations. Addresses and account texts in the JSON go through quoted, while much of the rest
 * is written as ready JSON.
 */
#include "FakeCatalogue.h"

#include <array>
#include <string>

namespace {
// Returns the text as a JSON string with its quotes. Only the quote, backslash and slash are
// escaped, so a/b becomes "a\/b" and UTF-8 bytes pass unchanged.
std::string quoted(const std::string& text)
{
    std::string out = "\"";
    for (char c : text) {
        if (c == '"' || c == '\\')
            out += '\\';
        if (c == '/')
            out += '\\'; // providers written in PHP escape every slash
        out += c;
    }
    return out + "\"";
}

std::string num(long long value)
{
    return std::to_string(value);
}

// An integer, sent as text for some items.
std::string intField(long long value, bool asText)
{
    return asText ? "\"" + num(value) + "\"" : num(value);
}

// Indexed with i % 4 in vodStreams, so a change of length must be made there too. The empty entry
// leaves every fourth movie, from i = 3 on, without an extension.
const std::array<const char*, 4> kExtensions = {"mkv", "mp4", "avi", ""};
// Indexed with i % 5 in series: single genres, two genres in one text, and none.
const std::array<const char*, 5> kGenres = {"Drama", "Comedy", "Action, Thriller", "", "Documentary"};

// Returns two fields without a comma before or after, which the caller adds. Without quirks i = 7
// gives rating "7" and, by integer division, rating_5based 3. With quirks the five cases vary the
// type as well as the value: empty text, number, null, and text for either field.
std::string ratingFields(int i, bool quirks)
{
    if (!quirks)
        return "\"rating\":\"" + num(5 + i % 5) + "\",\"rating_5based\":" + num((5 + i % 5) / 2);
    switch (i % 5) {
    case 0:
        return "\"rating\":\"\",\"rating_5based\":0";
    case 1:
        return "\"rating\":\"7.5\",\"rating_5based\":3.75";
    case 2:
        return "\"rating\":6,\"rating_5based\":3";
    case 3:
        return "\"rating\":null,\"rating_5based\":4.5";
    default:
        return "\"rating\":\"0\",\"rating_5based\":\"3.2\"";
    }
}

std::string categoryField(int i, int categoryCount, bool quirks)
{
    // Items 5, 16, 27 and so on have no category. The others go round the categories: with 6 of
    // them, i = 5 would give "6" and i = 6 gives "1". The count is a divisor here and must not be
    // zero.
    if (quirks && i % 11 == 5)
        return "null";
    return "\"" + num(1 + i % categoryCount) + "\"";
}
} // namespace

// Turns each 3 bytes into 4 letters of 6 bits and pads the rest with '='. Empty text gives empty
// text.
std::string FakeCatalogue::base64(const std::string& text)
{
    static const char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    size_t i = 0;
    // Written as i + 2 < size because size - 2 would wrap round for texts shorter than two bytes.
    for (; i + 2 < text.size(); i += 3) {
        // The casts keep bytes above 127, as in accented UTF-8 letters, from becoming negative and
        // giving an index outside the alphabet. n has 24 bits at most, so n >> 18 needs no mask.
        const unsigned n =
            (unsigned char)text[i] << 16 | (unsigned char)text[i + 1] << 8 | (unsigned char)text[i + 2];
        out += {kAlphabet[n >> 18], kAlphabet[(n >> 12) & 63], kAlphabet[(n >> 6) & 63], kAlphabet[n & 63]};
    }
    // One byte is left: "M" is 77, whose top six bits give 19 (T) and whose last two, moved up,
    // give 16 (Q), so the text is "TQ==". With two bytes left, three letters and one '=' follow.
    if (i + 1 == text.size()) {
        const unsigned n = (unsigned char)text[i] << 16;
        out += {kAlphabet[n >> 18], kAlphabet[(n >> 12) & 63], '=', '='};
    } else if (i + 2 == text.size()) {
        const unsigned n = (unsigned char)text[i] << 16 | (unsigned char)text[i + 1] << 8;
        out += {kAlphabet[n >> 18], kAlphabet[(n >> 12) & 63], kAlphabet[(n >> 6) & 63], '='};
    }
    return out;
}

std::string FakeCatalogue::liveStreams() const
{
    const bool q = m_options.quirks;
    std::string out = "[";
    for (int i = 0; i < m_options.liveCount; ++i) {
        // The same ids are used in m3u, so a channel has one id and one tvg-id in both forms.
        const long long id = 1000 + i;
        if (i)
            out += ',';
        // Each quirk has its own period. For i = 3 num and stream_id are both text; for i = 2 the
        // name is "  Channel 3 HD " with spaces to trim. For i = 5 category_id is null while
        // category_ids still holds the number, 6 with six categories. Every fourth channel, from i
        // = 0 on, has an archive, its flag sent as text with quirks on.
        out +=
            "{\"num\":" + intField(i + 1, q && i % 7 == 3) + ",\"name\":" +
            quoted((q && i % 9 == 2 ? "  Channel " : "Channel ") + num(i + 1) + (q && i % 9 == 2 ? " HD " : "")) +
            ",\"stream_type\":\"live\",\"stream_id\":" + intField(id, q && i % 7 == 3) + ",\"stream_icon\":" +
            (q && i % 13 == 4 ? std::string("\"\"")
                              : quoted(logoUrl("/logo/" + num(id) + ".png"))) +
            ",\"epg_channel_id\":" + (q && i % 6 == 1 ? std::string("null") : quoted("ch" + num(id) + ".fake")) +
            ",\"added\":" + intField(1700000000 + i, q && i % 2 == 0) +
            ",\"is_adult\":\"0\",\"category_id\":" + categoryField(i, m_options.categoryCount, q) +
            ",\"category_ids\":[" + num(1 + i % m_options.categoryCount) +
            "],\"custom_sid\":\"\",\"tv_archive\":" + (i % 4 == 0 ? std::string(q ? "\"1\"" : "1") : "0") +
            ",\"direct_source\":\"\",\"tv_archive_duration\":" + (i % 4 == 0 ? "\"3\"" : "0") + "}";
    }
    return out + "]";
}

std::string FakeCatalogue::pictureUrl(const std::string& path) const
{
    // The path must bring its own leading slash, since the origin has none at its end.
    return (m_options.imageOrigin.empty() ? std::string("https://image.fake-provider.test") : m_options.imageOrigin) +
           path;
}

std::string FakeCatalogue::logoUrl(const std::string& path) const
{
    return (m_options.imageOrigin.empty() ? std::string("http://img.fake-provider.test") : m_options.imageOrigin) +
           path;
}

std::string FakeCatalogue::categories(const char* prefix, int offset) const
{
    // Ids run from 1 + offset. The callers pass 0, so live, movie and series categories share the
    // ids 1 to categoryCount that categoryField hands out; another offset would part the lists
    // from their items.
    std::string out = "[";
    for (int c = 1; c <= m_options.categoryCount; ++c) {
        if (c > 1)
            out += ',';
        // The last category gets a name of spaces only. It needs c > 2, so with one or two
        // categories all keep a readable name.
        const bool blankName = m_options.quirks && c == m_options.categoryCount && c > 2;
        // Ids are text here except for category 2, which quirks send as a number, the reverse of
        // the usual oddity.
        out += "{\"category_id\":" + intField(c + offset, !(m_options.quirks && c == 2)) +
               ",\"category_name\":" + quoted(blankName ? std::string("  ") : std::string(prefix) + " " + num(c)) +
               ",\"parent_id\":0}";
    }
    return out + "]";
}

std::string FakeCatalogue::liveCategories() const
{
    return categories("Live", 0);
}

std::string FakeCatalogue::vodCategories() const
{
    return categories("Movies", 0);
}

std::string FakeCatalogue::seriesCategories() const
{
    return categories("Series", 0);
}

std::string FakeCatalogue::vodStreams() const
{
    const bool q = m_options.quirks;
    std::string out = "[";
    // Room for about 520 bytes a movie and the two brackets, so that a large list is not copied
    // again and again while it grows.
    out.reserve(size_t(m_options.movieCount) * 520 + 2);
    for (int i = 0; i < m_options.movieCount; ++i) {
        const long long id = 50000 + i;
        if (i)
            out += ',';
        // The year goes from 2010 to 2023 and starts over: i = 13 gives 2023 and i = 14 gives
        // 2010. Name and year field use the same formula and must change together.
        out +=
            "{\"num\":" + num(i + 1) +
            ",\"name\":" + quoted("Movie Title " + num(i + 1) + " (20" + num(10 + i % 14) + ")") +
            ",\"title\":" + quoted("Movie Title " + num(i + 1)) + ",\"year\":\"20" + num(10 + i % 14) +
            "\",\"stream_type\":\"movie\",\"stream_id\":" + intField(id, q && i % 7 == 3) + ",\"stream_icon\":" +
            (q && i % 13 == 4
                 ? std::string("\"\"")
                 : quoted(pictureUrl("/t/p/w600_and_h900_bestv2/poster" + num(id) + ".jpg"))) +
            "," + ratingFields(i, q) + ",\"added\":" + intField(1690000000 + i * 60, q && i % 2 == 1) +
            ",\"is_adult\":0,\"category_id\":" + categoryField(i, m_options.categoryCount, q) +
            ",\"category_ids\":[" + num(1 + i % m_options.categoryCount) + "],\"container_extension\":\"" +
            kExtensions[i % 4] + "\",\"custom_sid\":null,\"direct_source\":\"\",\"tmdb\":\"" + num(100000 + i) +
            "\",\"trailer\":\"\"}";
    }
    return out + "]";
}

std::string FakeCatalogue::series() const
{
    const bool q = m_options.quirks;
    std::string out = "[";
    for (int i = 0; i < m_options.seriesCount; ++i) {
        const long long id = 7000 + i;
        if (i)
            out += ',';
        // Cover, genre and rating all follow i % 5, so their oddities always meet in the same way:
        // with quirks, i = 4 has a null cover, the genre Documentary and the rating "0". The
        // series_id has a period of 3 and moves against them.
        out += "{\"num\":" + num(i + 1) + ",\"name\":" + quoted("Series " + num(i + 1)) +
               ",\"series_id\":" + intField(id, q && i % 3 == 1) + ",\"cover\":" +
               (q && i % 5 == 4 ? std::string("null")
                                : quoted(pictureUrl("/cover") + num(id) + ".jpg")) +
               ",\"plot\":\"A plot.\",\"cast\":\"Ann, Bob\",\"director\":\"Dee\",\"genre\":" +
               quoted(kGenres[i % 5]) +
               ",\"releaseDate\":\"2019-01-01\",\"last_modified\":" + intField(1680000000 + i, true) + "," +
               ratingFields(i, q) + ",\"backdrop_path\":[" +
               quoted(pictureUrl("/backdrop") + num(id) + ".jpg") +
               "],\"youtube_trailer\":\"\",\"episode_run_time\":\"45\",\"category_id\":" +
               categoryField(i, m_options.categoryCount, q) + "}";
    }
    return out + "]";
}

// Answers for any id, whether or not vodStreams lists it.
std::string FakeCatalogue::vodInfo(long long movieId) const
{
    const bool q = m_options.quirks;
    const std::string id = num(movieId);
    // For ids 50000 to 50999 tmdb_id equals the tmdb value in vodStreams: 50007 gives 100007. With
    // quirks the plot is empty while the description has text. The cast mixes comma and slash and
    // repeats a name in lower case, whatever the options.
    return "{\"info\":{\"kinopoisk_url\":\"\",\"tmdb_id\":" + intField(100000 + movieId % 1000, q) +
           ",\"name\":\"Movie " + id + "\",\"o_name\":\"Movie " + id +
           "\",\"cover_big\":" + quoted(pictureUrl("/big") + id + ".jpg") +
           ",\"movie_image\":" + quoted(pictureUrl("/poster") + id + ".jpg") +
           ",\"releasedate\":\"2021-05-04\",\"episode_run_time\":\"\",\"youtube_trailer\":\"dQw4w9WgXcQ\"," +
           "\"director\":\"Jane Doe\",\"actors\":\"Ann Actor, Bob Actor\",\"cast\":\"Ann Actor, Bob Actor/ann "
           "actor, Cy\"," +
           "\"description\":\"A description.\",\"plot\":" +
           (q ? std::string("\"\"") : std::string("\"A plot.\"")) +
           ",\"age\":\"\",\"country\":\"France\",\"genre\":\"Drama\",\"backdrop_path\":[" +
           quoted(pictureUrl("/backdrop") + id + ".jpg") +
           "],\"duration_secs\":" + intField(5400, q) + ",\"duration\":\"01:30:00\",\"video\":{\"index\":0," +
           "\"codec_name\":\"h264\",\"width\":1920,\"height\":\"1080\"},\"audio\":{\"codec_name\":\"aac\"}," +
           "\"bitrate\":4500,\"rating\":\"7.1\"},\"movie_data\":{\"stream_id\":" + id + ",\"name\":\"Movie " + id +
           "\",\"added\":\"1690000000\",\"category_id\":\"1\",\"container_extension\":\"mkv\"," +
           "\"custom_sid\":\"\",\"direct_source\":\"\"}}";
}

// Seasons form an array, while episodes form an object keyed by the season number as text, so both
// are built side by side in one loop and joined at the end. Any id gets an answer.
std::string FakeCatalogue::seriesInfo(long long seriesId) const
{
    const std::string id = num(seriesId);
    std::string seasons = "[";
    std::string episodes = "{";
    for (int s = 1; s <= m_options.seasonCount; ++s) {
        if (s > 1) {
            seasons += ',';
            episodes += ',';
        }
        // s % 9 + 1 keeps the day to one digit after the written 0: season 1 has day 02 and season
        // 9 has day 01.
        seasons += "{\"air_date\":\"2020-01-0" + num(s % 9 + 1) +
                   "\",\"episode_count\":" + num(m_options.episodesPerSeason) +
                   ",\"id\":" + num(seriesId * 100 + s) + ",\"name\":\"Season " + num(s) +
                   "\",\"season_number\":" + num(s) + ",\"cover\":\"\"}";
        episodes += "\"" + num(s) + "\":[";
        for (int e = 1; e <= m_options.episodesPerSeason; ++e) {
            if (e > 1)
                episodes += ',';
            // Series 7000, season 2, episode 3 gives 70000203. Ids stay distinct while a series
            // has fewer than 100 seasons and 100 episodes in each.
            const long long episodeId = seriesId * 10000 + s * 100 + e;
            // Even episode numbers are sent as text even with quirks off, and every third episode
            // is an mp4.
            episodes +=
                "{\"id\":\"" + num(episodeId) + "\",\"episode_num\":" + intField(e, e % 2 == 0) +
                ",\"title\":\"Series " + id + " - S" + num(s) + "E" + num(e) + "\",\"container_extension\":\"" +
                (e % 3 == 0 ? "mp4" : "mkv") +
                "\",\"info\":{\"duration_secs\":2700,\"duration\":\"00:45:00\",\"plot\":\"Episode plot.\"," +
                "\"movie_image\":\"\",\"rating\":\"7\"},\"custom_sid\":\"\",\"added\":\"1680000000\"," +
                "\"season\":" + num(s) + ",\"direct_source\":\"\"}";
        }
        episodes += "]";
    }
    // The bracket of seasons is closed here; of the two last braces the first closes episodes and
    // the second the whole answer.
    return "{\"seasons\":" + seasons + "],\"info\":{\"name\":\"Series " + id +
           "\",\"cover\":\"\",\"plot\":\"A plot.\",\"cast\":\"Ann, "
           "Bob\",\"director\":\"Dee\",\"genre\":\"Drama\"," +
           "\"releaseDate\":\"2019-01-01\",\"last_modified\":\"1680000000\",\"rating\":\"8\",\"rating_5based\":"
           "4," +
           "\"backdrop_path\":[],\"youtube_trailer\":\"\",\"episode_run_time\":\"45\",\"category_id\":\"1\"}," +
           "\"episodes\":" + episodes + "}}";
}

std::string FakeCatalogue::shortEpg(long long streamId) const
{
    std::string out = "{\"epg_listings\":[";
    const long long start = 1700000000;
    // Four programmes of one hour each, end to end: the second runs from 1700003600 to 1700007200.
    // Its title has an accent, so decoding base64 must also give proper UTF-8. The start and end
    // texts are the same for all four; only the timestamps move.
    for (int i = 0; i < 4; ++i) {
        if (i)
            out += ',';
        const std::string title =
            i == 1 ? "Les Échos du soir" : "Programme " + num(i + 1) + " on " + num(streamId);
        out += "{\"id\":\"" + num(streamId * 10 + i) + "\",\"epg_id\":\"1\",\"title\":\"" + base64(title) +
               "\",\"lang\":\"\",\"start\":\"2023-11-14 22:13:20\",\"end\":\"2023-11-14 23:13:20\"," +
               "\"description\":\"" + base64("About programme " + num(i + 1)) + "\",\"channel_id\":\"ch" +
               num(streamId) + ".fake\",\"start_timestamp\":\"" + num(start + i * 3600) +
               "\",\"stop_timestamp\":\"" + num(start + (i + 1) * 3600) + "\"}";
    }
    return out + "]}";
}

std::string FakeCatalogue::accountInfo(const std::string& user, const std::string& pass, const std::string& status,
                                       long long expiresAt) const
{
    // The timestamp and the time text name the same moment in UTC, which is also where shortEpg
    // starts. The server address and ports are fixed texts, not those the provider listens on.
    return "{\"user_info\":{\"username\":" + quoted(user) + ",\"password\":" + quoted(pass) +
           ",\"message\":\"\",\"auth\":1,\"status\":" + quoted(status) + ",\"exp_date\":\"" + num(expiresAt) +
           "\",\"is_trial\":\"0\",\"active_cons\":\"0\",\"created_at\":\"1600000000\",\"max_connections\":\"1\"," +
           "\"allowed_output_formats\":[\"m3u8\",\"ts\"]},\"server_info\":{\"url\":\"127.0.0.1\",\"port\":"
           "\"80\"," +
           "\"https_port\":\"443\",\"server_protocol\":\"http\",\"timezone\":\"UTC\",\"timestamp_now\":"
           "1700000000," +
           "\"time_now\":\"2023-11-14 22:13:20\"}}";
}

// Quirks change nothing here. streamBase must end with a slash, and logo addresses keep plain
// slashes because this is not JSON.
std::string FakeCatalogue::m3u(const std::string& streamBase, const std::string& user,
                               const std::string& pass) const
{
    std::string out = "#EXTM3U\n";
    out.reserve(size_t(m_options.liveCount) * 200 + 16);
    for (int i = 0; i < m_options.liveCount; ++i) {
        const long long id = 1000 + i;
        const std::string group = "Group " + num(1 + i % m_options.categoryCount);
        out += "#EXTINF:-1 tvg-id=\"ch" + num(id) + ".fake\" tvg-name=\"Channel " + num(i + 1) +
               "\" tvg-logo=\"" + logoUrl("/logo/" + num(id) + ".png") + "\" group-title=\"" + group +
               "\",Channel " + num(i + 1) + "\n" + streamBase + "live/" + user + "/" + pass + "/" + num(id) +
               ".ts\n";
    }
    return out;
}
