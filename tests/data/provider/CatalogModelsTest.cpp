/*
 * Checks how JSON from a provider and from the cache becomes live channels, films, series,
 * categories and film details, and how these turn back into cache text. The first tests hand one
 * small object to a model's reader, compare the fields, and then see that the written cache form
 * reads back as an equal value. The list tests send whole response bodies through the streaming
 * decoders and hold the results against the one-object readers, so the two ways of reading cannot
 * drift apart. The last test joins encoder and decoder by passing lists through a complete cache
 * text. The tests share no state.
 */
#include "data/catalog/CatalogCacheFile.h"
#include "data/models/CatalogCodec.h"
#include "data/models/LiveCatalogState.h"
#include "data/models/VodCatalogState.h"
#include "data/models/VodInfo.h"

#include "platform/json/JsonError.h"
#include "platform/json/JsonObject.h"
#include "platform/json/JsonTextStream.h"

#include "support/CaseLabel.h"

#include <gtest/gtest.h>

namespace {
// Gives the readers the object they take as input, so the text passed in must have an object as
// its outermost value.
JsonObject object(const char* json)
{
    return JsonValue::parse(json).object();
}

TEST(LiveChannel, ReadsTheProviderFormLeniently)
{
    // The types are mixed on purpose: "17" must read as the number 17, and the number 5 must
    // become the category text "5".
    const LiveChannel channel = LiveChannel::fromProviderJson(
        object(R"({"stream_id":"17","name":"  News HD ","num":"3","stream_icon":" ","epg_channel_id":null,
                   "category_id":5,"tv_archive":"1","added":"1700000000"})"));
    EXPECT_EQ(channel.id, 17);
    EXPECT_EQ(channel.name, "News HD");
    EXPECT_EQ(channel.num, 3);
    // A blank icon counts as unset, while a null guide id becomes empty text instead; the two
    // kinds of "nothing" are kept apart.
    EXPECT_EQ(channel.icon, std::nullopt);
    EXPECT_EQ(channel.epgChannelId, QString(""));
    EXPECT_EQ(channel.categoryId, QString("5"));
    EXPECT_TRUE(channel.tvArchive);
    EXPECT_EQ(channel.added, 1700000000);
    EXPECT_EQ(channel.url, std::nullopt);
    // The flag is not a test for non-zero: 2 reads as false, although "1" above reads as true.
    EXPECT_FALSE(LiveChannel::fromProviderJson(object(R"({"tv_archive":2})")).tvArchive);
}

TEST(LiveChannel, CacheFormLeavesOutWhatIsUnset)
{
    LiveChannel channel;
    channel.id = 9;
    channel.name = "A";
    channel.epgChannelId = "";
    channel.categoryId = "";
    // Empty texts are not treated alike: the empty guide id leaves no "e" key, but the empty
    // category id is still written as "g":"".
    EXPECT_EQ(channel.toCacheJson().toJson(), R"({"i":9,"n":"A","g":""})");

    channel.num = 4;
    channel.icon = "http://i/x.png";
    channel.epgChannelId = "e1";
    channel.tvArchive = true;
    channel.added = 77;
    channel.url = "http://s/1.ts";
    const JsonValue cached = channel.toCacheJson();
    // The comparison is on the exact text, so it fixes the short key names and their order as well
    // as the values.
    EXPECT_EQ(cached.toJson(),
              R"({"i":9,"n":"A","m":4,"c":"http://i/x.png","e":"e1","g":"","a":1,"d":77,"u":"http://s/1.ts"})");
    // Reading back must restore the fields set above, including the empty category id.
    EXPECT_EQ(LiveChannel::fromCacheJson(cached.object()), channel);
}

TEST(LiveChannel, CacheReaderIsLenientButStrictAboutTextFields)
{
    // Id and name convert between number and text here just as they do in the provider form.
    const LiveChannel channel = LiveChannel::fromCacheJson(object(R"({"i":"7","n":5})"));
    EXPECT_EQ(channel.id, 7);
    EXPECT_EQ(channel.name, "5");
    // A missing guide id reads as empty text, so a channel with an empty one comes back unchanged
    // although the writer drops the key.
    EXPECT_EQ(channel.epgChannelId, QString(""));
    // The icon and category fields do not convert: a value of the wrong type throws instead of
    // becoming text or being ignored.
    EXPECT_THROW(LiveChannel::fromCacheJson(object(R"({"i":1,"c":3})")), JsonTypeError);
    EXPECT_THROW(LiveChannel::fromCacheJson(object(R"({"i":1,"g":[]})")), JsonTypeError);
}

// An expected value of nullopt means that neither rating member gives a usable number.
struct RatingCase {
    const char* json;
    std::optional<double> expected;
};

// GoogleTest finds this overload through the argument's namespace when it names a failing case;
// without it the struct would be printed as raw bytes.
void PrintTo(const RatingCase& c, std::ostream* os)
{
    printCaseLabel(c.json, os);
}

class RatingOutOfTen : public testing::TestWithParam<RatingCase> {};

TEST_P(RatingOutOfTen, PicksAndClampsTheRating)
{
    EXPECT_EQ(ratingOutOfTen(object(GetParam().json)), GetParam().expected) << GetParam().json;
}

// A rating above zero wins and is capped, so 12 gives 10. Otherwise the five-point value is
// doubled and capped: "3.2" gives 6.4, while -3 is passed over and 8 gives 16, cut to 10. NaN in
// both members gives no rating.
INSTANTIATE_TEST_SUITE_P(Cases, RatingOutOfTen,
                         testing::Values(RatingCase{R"({"rating":"0","rating_5based":4.5})", 9.0},
                                         RatingCase{R"({"rating":12})", 10.0}, RatingCase{R"({})", std::nullopt},
                                         RatingCase{R"({"rating":"7.5","rating_5based":1})", 7.5},
                                         RatingCase{R"({"rating":"","rating_5based":"3.2"})", 6.4},
                                         RatingCase{R"({"rating":"NaN","rating_5based":"NaN"})", std::nullopt},
                                         RatingCase{R"({"rating":-3,"rating_5based":8})", 10.0}));

TEST(VodItem, ReadsMoviesAndSeries)
{
    const VodItem movie = VodItem::fromMovieJson(object(
        R"({"stream_id":"12","name":" M ","stream_icon":"","rating":"8","category_id":null,"added":"5","container_extension":" mkv "})"));
    EXPECT_EQ(movie.kind, VodKind::movie);
    EXPECT_EQ(movie.id, 12);
    EXPECT_EQ(movie.title, "M");
    EXPECT_EQ(movie.posterUrl, std::nullopt);
    EXPECT_EQ(movie.rating10, 8.0);
    // A null category becomes empty text, whereas the empty poster address above becomes unset.
    EXPECT_EQ(movie.categoryId, QString(""));
    EXPECT_EQ(movie.added, 5);
    EXPECT_EQ(movie.containerExtension, QString("mkv"));
    EXPECT_EQ(movie.subtitle, std::nullopt);
    // A film with no extension gets empty text; the series further down leaves the same field
    // unset, so callers can tell the two apart.
    EXPECT_EQ(VodItem::fromMovieJson(object(R"({"stream_id":"x"})")).containerExtension, QString(""));

    // A series fills the shared fields from other members: the poster from "cover", the subtitle
    // from "genre" and the added time from "last_modified".
    const VodItem series = VodItem::fromSeriesJson(object(
        R"({"series_id":3,"name":"S","cover":" http://c ","genre":"  ","last_modified":"99","category_id":"2"})"));
    EXPECT_EQ(series.kind, VodKind::series);
    EXPECT_EQ(series.posterUrl, QString("http://c"));
    // The genre consists of blanks, which counts as no subtitle.
    EXPECT_EQ(series.subtitle, std::nullopt);
    EXPECT_EQ(series.added, 99);
    EXPECT_EQ(series.containerExtension, std::nullopt);
}

TEST(VodItem, CacheFormRoundTripsAndReadsOldRatings)
{
    VodItem item;
    item.kind = VodKind::series;
    item.id = 5;
    item.title = "T";
    item.rating10 = 7.5;
    item.subtitle = "Drama";
    const JsonValue cached = item.toCacheJson();
    // Unlike the live channel form, this one writes unset fields as null under their full names.
    EXPECT_EQ(cached.toJson(), R"({"kind":"series","id":5,"title":"T","posterUrl":null,"rating10":7.5,)"
                               R"("categoryId":null,"added":0,"containerExtension":null,"subtitle":"Drama"})");
    EXPECT_EQ(VodItem::fromCacheJson(cached.object()), item);
    // A cached entry may carry a five-point value under "rating5"; with "rating10" null it is
    // doubled, so 3 reads as 6.0.
    EXPECT_EQ(VodItem::fromCacheJson(object(R"({"rating10":null,"rating5":3})")).rating10, 6.0);
    // The kind is matched with case, and a text that does not match falls back to movie instead of
    // throwing.
    EXPECT_EQ(VodItem::fromCacheJson(object(R"({"kind":"Series"})")).kind, VodKind::movie);
    EXPECT_THROW(VodItem::fromCacheJson(object(R"({"posterUrl":1})")), JsonTypeError);
}

TEST(VodCategory, ReadsBothForms)
{
    // The provider reader trims the name and turns the numeric id into text. The cache reader
    // below keeps the blanks, taking the stored name as it stands.
    EXPECT_EQ(VodCategory::fromProviderJson(object(R"({"category_id":4,"category_name":" Kids "})")),
              (VodCategory{"4", "Kids", 0}));
    EXPECT_EQ(VodCategory::fromCacheJson(object(R"({"id":"4","name":" Kids "})")),
              (VodCategory{"4", " Kids ", 0}));
    EXPECT_EQ((VodCategory{"4", "Kids"}).toCacheJson().toJson(), R"({"id":"4","name":"Kids"})");
    const LiveCategory live =
        LiveCategory::fromJson(object(R"({"category_id":"1","category_name":" A ","count":"x"})"));
    // A count that is not a number is left unset and does not fail the category.
    EXPECT_EQ(live, (LiveCategory{"1", "A", std::nullopt}));
    EXPECT_EQ(live.toCacheJson().toJson(), R"({"category_id":"1","category_name":"A"})");
}

TEST(SplitCastList, SplitsTrimsAndDropsRepeats)
{
    // Commas and slashes both separate names, and the empty piece between two commas is dropped.
    // Repeats are found without regard to case and the first spelling stays, so "ann" is lost to
    // "Ann".
    EXPECT_EQ(splitCastList(JsonValue("Ann, Bob/ ann,,Cy")), QStringList({"Ann", "Bob", "Cy"}));
    EXPECT_EQ(splitCastList(JsonValue("  ")), QStringList());
    EXPECT_EQ(splitCastList(JsonValue::null()), QStringList());
}

TEST(VodInfo, ReadsTheDetails)
{
    const VodInfo info = VodInfo::fromProviderJson(object(R"({
        "info": {"plot": "", "description": "D", "actors": "A, B", "releasedate": null, "release_date": " 2020 ",
                 "rating": "0", "duration_secs": "5400", "duration": " 01:30:00 ", "backdrop_path": [" "],
                 "backdrop": "http://b", "cover_big": "http://c", "tmdb_id": "0", "video": {"width": 1920, "height": "1080"}},
        "movie_data": {"container_extension": "mkv"}})"));
    EXPECT_EQ(info.plot, std::nullopt); // a plot sent empty is no plot, whatever the description says
    EXPECT_EQ(info.cast, QStringList({"A", "B"}));
    // The null "releasedate" gives way to "release_date", whose text is trimmed.
    EXPECT_EQ(info.releaseDate, QString("2020"));
    // A rating of "0" means not rated, and the "tmdb_id" of "0" checked below likewise means no
    // id.
    EXPECT_EQ(info.rating, std::nullopt);
    EXPECT_EQ(info.durationSecs, 5400);
    EXPECT_EQ(info.duration, QString("01:30:00"));
    // The "backdrop_path" list holds nothing but a blank entry, so the plain "backdrop" member is
    // used.
    EXPECT_EQ(info.backdropUrl, QString("http://b"));
    EXPECT_EQ(info.coverUrl, QString("http://c"));
    EXPECT_EQ(info.tmdbId, std::nullopt);
    EXPECT_EQ(info.containerExtension, QString("mkv"));
    EXPECT_EQ(info.videoWidth, 1920);
    EXPECT_EQ(info.videoHeight, 1080);
}

struct PlotCase {
    const char* info;
    std::optional<QString> expected;
};

void PrintTo(const PlotCase& c, std::ostream* os)
{
    printCaseLabel(c.info, os);
}

class VodInfoPlot : public testing::TestWithParam<PlotCase> {};

// Only a plot the provider left out (absent or null) gives way to the description; one sent empty or blank
// means the movie has no plot.
TEST_P(VodInfoPlot, FallsBackToTheDescriptionOnlyWhenThePlotIsMissing)
{
    // A case holds just the inner "info" object, pasted in as text so that an absent plot and a
    // null plot stay different inputs.
    const std::string body = std::string(R"({"info":)") + GetParam().info + "}";
    EXPECT_EQ(VodInfo::fromProviderJson(object(body.c_str())).plot, GetParam().expected) << GetParam().info;
}

// In a raw string the \t reaches the JSON parser as an escape, so that case covers a plot made of
// blanks and a tab.
INSTANTIATE_TEST_SUITE_P(
    Cases, VodInfoPlot,
    testing::Values(PlotCase{R"({"plot":" P ","description":"D"})", QString("P")},
                    PlotCase{R"({"plot":"","description":"D"})", std::nullopt},
                    PlotCase{R"({"plot":" \t ","description":" D "})", std::nullopt},
                    PlotCase{R"({"plot":null,"description":"D"})", QString("D")},
                    PlotCase{R"({"description":"D"})", QString("D")},
                    PlotCase{R"({"plot":"","description":"  "})", std::nullopt},
                    PlotCase{R"({"plot":""})", std::nullopt}, PlotCase{R"({})", std::nullopt}));

TEST(VodInfo, AcceptsOnlyObjectsWhereObjectsBelong)
{
    EXPECT_EQ(VodInfo::fromProviderJson(object("{}")), VodInfo{});
    // A null member counts as missing and gives the same result as no member.
    EXPECT_EQ(VodInfo::fromProviderJson(object(R"({"info":null})")), VodInfo{});
    // An empty array is not accepted as an empty object, even though it holds no data either.
    EXPECT_THROW(VodInfo::fromProviderJson(object(R"({"info":[]})")), JsonTypeError);
    EXPECT_THROW(VodInfo::fromProviderJson(object(R"({"movie_data":"x"})")), JsonTypeError);
    EXPECT_THROW(VodInfo::fromProviderJson(object(R"({"info":{"video":1}})")), JsonTypeError);
}

TEST(CatalogState, CopyWithNeverCarriesTheErrorOver)
{
    LiveCatalogState state =
        LiveCatalogState::emptyState().copyWith(CatalogStatus::error, false, "live.load_error");
    EXPECT_EQ(state.error, QString("live.load_error"));
    EXPECT_EQ(state.copyWith(CatalogStatus::ready).error, std::nullopt);
    // The copy still descends from the empty state, so loading again after a failed start counts
    // as the first load.
    EXPECT_TRUE(state.copyWith(CatalogStatus::loading).isFirstLoad());
    VodCatalogState vod = VodCatalogState::emptyState().copyWith(CatalogStatus::error, false, "vod.load_error");
    // Even an error text passed in this very call is dropped; the call differs from the one above
    // in both its status and its flag.
    EXPECT_EQ(vod.copyWith(CatalogStatus::ready, true, "x").error, std::nullopt);
    EXPECT_EQ(catalogStatusDebugText(CatalogStatus::refreshing), "CatalogStatus.refreshing");
    EXPECT_EQ(vodKindDebugText(VodKind::series), "VodKind.series");
}

TEST(ProviderLists, StreamedDecodingMatchesTheObjectReaders)
{
    // The body mixes in what the decoder must step over: the bare 5 and "x", and the unknown
    // nested "extra" member. The escapes inside the raw string are left for the JSON reader to
    // resolve.
    const QByteArray body = R"([{"stream_id":"1","name":"A \u00e9","stream_icon":"http:\/\/x\/1.jpg","rating":"7",
        "category_id":"3","container_extension":"mp4","added":"1"}, 5, "x", {"stream_id":2,"name":null,
        "rating_5based":"4","category_id":null,"extra":{"a":[1,2]}}])";
    const QList<VodItem> streamed = decodeMovieList(body);
    const JsonArray elements = JsonValue::parse(body).array();
    ASSERT_EQ(streamed.size(), 2);
    EXPECT_EQ(streamed[0], VodItem::fromMovieJson(elements[0].object()));
    // The second decoded item is element 3 of the parsed array, because elements 1 and 2 are not
    // objects.
    EXPECT_EQ(streamed[1], VodItem::fromMovieJson(elements[3].object()));
    // Here the compiler resolves the escape, while in the raw body above the decoder had to.
    EXPECT_EQ(streamed[0].title, QString::fromUtf8("A \u00e9"));
    EXPECT_EQ(streamed[0].posterUrl, QString("http://x/1.jpg"));
}

TEST(ProviderLists, LongListsMatchTheObjectReadersItemByItem)
{
    // Enough items for their texts to span several of the decoder's shared text blocks, with texts
    // short and long, escaped and not, ASCII and not.
    const QByteArray kTitles[] = {"",
                                  R"( Movie \u00e9 )",
                                  R"(\u0642\u0646\u0627\u0629)",
                                  R"(A \\ B \"C\")",
                                  QByteArray(3000, 'x'),
                                  R"(\ud83c\udfac)",
                                  "Plain",
                                  "\xd9\x82 raw"};
    // One title in eight is 3000 bytes long, so 750 of the 6000 items alone bring 2,250,000 bytes
    // of title text.
    QByteArray body = "[";
    for (int i = 0; i < 6000; ++i) {
        if (i > 0)
            body += ',';
        // The titles are already in JSON-escaped form and go in as they are. The number added to
        // each makes items differ, so a text taken from the wrong place shows up as a mismatch.
        body += R"({"stream_id":)" + QByteArray::number(i) + R"(,"name":")" + kTitles[i % 8] + ' ' +
                QByteArray::number(i) + R"(","stream_icon":"http:\/\/img.test\/)" + QByteArray::number(i) +
                R"(.jpg","category_id":")" + QByteArray::number(i % 40) + R"(","container_extension":"mkv"})";
    }
    body += ']';
    const QList<VodItem> streamed = decodeMovieList(body);
    const JsonArray elements = JsonValue::parse(body).array();
    // Equal sizes are asserted first because the loop indexes both lists with the same number.
    ASSERT_EQ(streamed.size(), elements.size());
    for (qsizetype i = 0; i < streamed.size(); ++i)
        ASSERT_EQ(streamed[i], VodItem::fromMovieJson(elements[i].object())) << "item " << i;
    // Item 2 is also held against a literal, since the two readers could agree on the same wrong
    // text.
    EXPECT_EQ(streamed[2].title, QString::fromUtf8("\u0642\u0646\u0627\u0629 2"));
}

TEST(ProviderLists, EmptyOrNonListBodiesGiveNothingAndBadJsonThrows)
{
    EXPECT_TRUE(decodeLiveChannelList({}).isEmpty());
    // Valid JSON that is not a list gives an empty result, not an error.
    EXPECT_TRUE(decodeLiveChannelList(R"({"user_info":{}})").isEmpty());
    EXPECT_TRUE(decodeSeriesList("[]").isEmpty());
    // A list that is cut off throws, even though its first element was complete; text after the
    // closing bracket does the same.
    EXPECT_THROW(decodeLiveChannelList("[{\"stream_id\":1},"), JsonParseError);
    EXPECT_THROW(decodeLiveChannelList("[1] x"), JsonParseError);
    // The byte 0xFF cannot occur in UTF-8; it becomes one replacement character and the item is
    // kept.
    EXPECT_EQ(decodeLiveChannelList(QByteArray("[{\"name\":\"a\xff\"}]")).first().name,
              QString::fromUtf8("a\uFFFD"));
}

TEST(CacheContent, DecodesObjectsInOrderAndSkipsTheRest)
{
    const QList<VodItem> items = decodeSeriesList(R"([{"series_id":1,"name":"S1"},{"series_id":2,"name":"S2"}])");
    QByteArray text = CatalogCacheFile::encodeCatalogJson(items, QList<VodCategory>{{"1", "A"}}, 123,
                                                          &encodeVodItems, &encodeVodCategories);
    // Adds a bare number in front of the saved items, which the decoder must skip. The replacement
    // does nothing if the searched text is not found, so it has to follow the encoder's exact key
    // and spacing.
    text.replace("\"items\":[", "\"items\":[3,");
    JsonBufferSource source(text);
    const std::optional<CatalogCacheContent> content = decodeVodCacheContent(source);
    ASSERT_TRUE(content);
    EXPECT_EQ(content->items, items);
    EXPECT_EQ(content->vodCategories, (QList<VodCategory>{{"1", "A"}}));
    EXPECT_EQ(content->fetchedAt, 123);

    JsonBufferSource liveSource(CatalogCacheFile::encodeCatalogJson(
        decodeLiveChannelList(R"([{"stream_id":4,"name":"L","tv_archive":1}])"),
        QList<LiveCategory>{{"9", "N", 3}}, 0, &encodeLiveChannels, &encodeLiveCategories));
    const std::optional<CatalogCacheContent> live = decodeLiveCacheContent(liveSource);
    ASSERT_TRUE(live);
    ASSERT_EQ(live->channels.size(), 1);
    EXPECT_TRUE(live->channels[0].tvArchive);
    // The count of 3 given to the encoder does not survive: the cache form of a live category
    // carries no count.
    EXPECT_EQ(live->liveCategories, (QList<LiveCategory>{{"9", "N", std::nullopt}}));
}
} // namespace
