/*
 * Checks the catalogue files on disk and the queue that orders the work on them. A catalogue is
 * encoded as JSON, compressed with gzip, encrypted and put in a file for its kind; reading goes
 * the opposite way and gives nothing if a stage fails. Some tests seal bytes themselves and place
 * them at the store's path, so that the reader meets damaged or unusual files. Others start
 * several operations before waiting for the first, to show that they take effect in call order and
 * that a failure does not hold up the next.
 */
#include "data/catalog/CatalogCacheStore.h"
#include "data/catalog/CatalogCacheError.h"

#include "CatalogCacheTestSupport.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QPromise>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace CatalogCacheTestSupport;
using CatalogCacheFile::sealCatalogJson;

namespace {

// Both keys have the required 32 bytes and differ in value, so a file sealed with the second fails
// because of the key itself and not its length.
const QByteArray kStoreKey = QByteArray(32, '\x5a');
const QByteArray kOtherKey = QByteArray(32, '\x11');

class CatalogCacheStoreTest : public ::testing::Test {
protected:
    // Hands back the task without waiting for it, so a test can queue more operations behind the
    // write.
    QCoro::Task<> writeMovies(QList<VodItem> items, qint64 fetchedAt = 1000)
    {
        return m_store.writeCatalogCache(
            CatalogKind::movies, std::move(items),
            QList<VodCategory>{vodCategory(QStringLiteral("7"), QStringLiteral("Drama"))}, fetchedAt,
            &encodeVodItems, &encodeVodCategories);
    }

    std::optional<CatalogCacheContent> read(CatalogKind kind)
    {
        // The decoder must fit the kind: the live one fills channels and liveCategories, the other
        // fills items and vodCategories for both movies and series.
        const auto decoder = kind == CatalogKind::live ? &decodeLiveCacheContent : &decodeVodCacheContent;
        return TestSupport::run(m_store.readCatalogCache(kind, decoder));
    }

    QString path(CatalogKind kind) const { return m_store.catalogCachePath(kind); }

    QTemporaryDir m_dir;
    CatalogCacheStore m_store{m_dir.path(), kStoreKey};
};

TEST_F(CatalogCacheStoreTest, WrittenCatalogueReadsBackWithItsCategoriesAndTime)
{
    const QList<VodItem> items{movie(1, QStringLiteral("First")), movie(2, QStringLiteral("Ünïcode ✓"))};
    // The time is far above 4,294,967,295, so it would not survive being squeezed into 32 bits on
    // the way.
    TestSupport::run(writeMovies(items, 1'700'000'000'123));

    const auto content = read(CatalogKind::movies);
    ASSERT_TRUE(content);
    EXPECT_EQ(content->items, items);
    EXPECT_EQ(content->vodCategories,
              QList<VodCategory>{vodCategory(QStringLiteral("7"), QStringLiteral("Drama"))});
    EXPECT_EQ(content->fetchedAt, 1'700'000'000'123);
    // The text is written to a .tmp file that is then renamed; after a successful write nothing of
    // it may remain.
    EXPECT_FALSE(QFile::exists(path(CatalogKind::movies) + QStringLiteral(".tmp")));
}

TEST_F(CatalogCacheStoreTest, LiveCatalogueRoundTrips)
{
    LiveChannel channel;
    channel.id = 42;
    channel.name = QStringLiteral("News");
    channel.categoryId = QStringLiteral("3");
    LiveCategory category;
    category.id = QStringLiteral("3");
    category.name = QStringLiteral("Info");
    // The same write function serves both catalogues; the item types and the two encoders passed
    // in make the difference.
    TestSupport::run(m_store.writeCatalogCache(CatalogKind::live, QList<LiveChannel>{channel},
                                               QList<LiveCategory>{category}, 5, &encodeLiveChannels,
                                               &encodeLiveCategories));

    const auto content = read(CatalogKind::live);
    ASSERT_TRUE(content);
    ASSERT_EQ(content->channels.size(), 1);
    EXPECT_EQ(content->channels.first().name, QStringLiteral("News"));
    ASSERT_EQ(content->liveCategories.size(), 1);
    EXPECT_EQ(content->liveCategories.first().name, QStringLiteral("Info"));
}

// Movies of every field shape, enough of them that the text is read in many pieces and runs.
QList<VodItem> variedMovies(int count)
{
    QList<VodItem> items;
    for (int i = 0; i < count; ++i) {
        // The title holds quotes, a backslash, multi-byte letters and a run that looks like the
        // end of a list. A reader that looks for brackets without tracking strings, or splits a
        // letter between two pieces, would go wrong here.
        VodItem item = movie(i + 1, QStringLiteral("Film \"%1\" \\ ✓ é ],{").arg(i));
        if (i % 3 == 0)
            item.posterUrl = QStringLiteral("http://img.example/%1.jpg?a=1&b=[2]").arg(i);
        // Ratings run from 0.0 to 9.6; for example, i = 128 gives 28 / 10.0 = 2.8.
        if (i % 4 == 0)
            item.rating10 = (i % 100) / 10.0;
        if (i % 5 == 0)
            item.categoryId.reset();
        // The shapes overlap: i = 60 passes all four conditions, while i = 7 passes none and stays
        // a plain movie.
        if (i % 6 == 0) {
            item.kind = VodKind::series;
            item.subtitle = QStringLiteral("Drama, \"Crime\"");
        }
        items.append(item);
    }
    return items;
}

QByteArray moviesJson(const QList<VodItem>& items)
{
    // This is the text before compression and encryption, so callers can cut it first and then
    // seal it properly.
    return CatalogCacheFile::encodeCatalogJson(
        items, QList<VodCategory>{vodCategory(QStringLiteral("7"), QStringLiteral("Drama"))}, 9, &encodeVodItems,
        &encodeVodCategories);
}

// The gzip stream of the text followed by bytes of no meaning, sealed with a padding that is broken
// or not: what follows the stream is not read, but the file must still decrypt as a whole.
QByteArray sealedWithBytesAfterTheStream(const QByteArray& json, bool breakPadding)
{
    QByteArray sealed =
        CatalogCacheFile::encryptCatalogBytes(CatalogCacheFile::gzipBytes(json) + QByteArray(40, 'z'), kStoreKey);
    // The last byte lies in the final 16-byte block. The 40 added bytes fill more than two blocks,
    // so this change cannot reach the gzip stream in front of them.
    if (breakPadding)
        sealed[sealed.size() - 1] = char(sealed.back() ^ 0x5a);
    return sealed;
}

TEST_F(CatalogCacheStoreTest, LongCatalogueReadsAsTheWholeTextDoes)
{
    // Large enough that the reader cannot treat the file as one short piece, and varied enough
    // that piece boundaries fall in different kinds of fields.
    const QList<VodItem> items = variedMovies(30'000);
    TestSupport::run(writeMovies(items, 77));

    const auto streamed = read(CatalogKind::movies);
    ASSERT_TRUE(streamed);
    EXPECT_EQ(streamed->items, items);
    EXPECT_EQ(streamed->fetchedAt, 77);
    // The file as the whole-buffer reading of earlier versions takes it: decrypted, then inflated
    // whole; written a piece at a time, it holds the very text encoded whole.
    const QByteArray text = CatalogCacheFile::gunzipBytes(
        CatalogCacheFile::decryptCatalogBytes(readAll(path(CatalogKind::movies)), kStoreKey));
    // Compared as a plain truth value, so a failure does not print two very long texts.
    EXPECT_TRUE(text == CatalogCacheFile::encodeCatalogJson(
                            items, QList<VodCategory>{vodCategory(QStringLiteral("7"), QStringLiteral("Drama"))},
                            77, &encodeVodItems, &encodeVodCategories));
    // The same decoder now gets the text from one buffer in memory. Equal results show that where
    // the streamed pieces begin and end has no influence.
    JsonBufferSource whole(text);
    const auto wholeContent = decodeVodCacheContent(whole);
    ASSERT_TRUE(wholeContent);
    EXPECT_EQ(wholeContent->items, streamed->items);
    EXPECT_EQ(wholeContent->vodCategories, streamed->vodCategories);
}

TEST_F(CatalogCacheStoreTest, BytesAfterTheGzipStreamAreIgnoredButNotABrokenPadding)
{
    const QList<VodItem> items = variedMovies(10);
    writeAll(path(CatalogKind::movies), sealedWithBytesAfterTheStream(moviesJson(items), false));
    const auto content = read(CatalogKind::movies);
    ASSERT_TRUE(content);
    EXPECT_EQ(content->items, items);

    // The stream and the items are as good as before; the broken ending alone must make the reader
    // give up what it has decoded.
    writeAll(path(CatalogKind::movies), sealedWithBytesAfterTheStream(moviesJson(items), true));
    EXPECT_FALSE(read(CatalogKind::movies));
}

// The bytes come from a function, so the large files are built when their case runs and not when
// the cases are registered.
struct UnreadableFile {
    const char* name;
    CatalogKind kind;
    std::function<QByteArray()> bytes;
};

// GoogleTest finds this overload through the argument's type and shows the case name in place of a
// dump of the object.
void PrintTo(const UnreadableFile& file, std::ostream* os)
{
    *os << file.name;
}

// A minimal document that is complete in itself, so a case that seals it fails through the damage
// done and not through its text.
const QByteArray kGoodJson = R"({"schema":1,"fetchedAt":9,"items":[],"categories":[]})";

// The base already derives from ::testing::Test, so the parameter comes through
// WithParamInterface; TestWithParam would bring in a second Test base.
class UnreadableCatalogFileTest : public CatalogCacheStoreTest,
                                  public ::testing::WithParamInterface<UnreadableFile> {};

TEST_P(UnreadableCatalogFileTest, ReadsAsNone)
{
    const UnreadableFile& file = GetParam();
    writeAll(path(file.kind), file.bytes());
    // Damage is reported as an absent catalogue: an exception from the reading would fail the case
    // too.
    EXPECT_FALSE(read(file.kind));
}

// The cases go from the outer layer inwards: length, cipher, gzip, JSON, then the fields. 15 bytes
// are one short of the vector, 16 leave no body behind it, and three extra bytes break the block
// alignment. Some texts also lack fetchedAt or categories, but that alone does not make a file
// unreadable, as the lenient cases show.
INSTANTIATE_TEST_SUITE_P(
    Cases, UnreadableCatalogFileTest,
    ::testing::Values(
        UnreadableFile{"empty", CatalogKind::movies, [] { return QByteArray(); }},
        UnreadableFile{"shorterThanVector", CatalogKind::movies, [] { return QByteArray(15, 'x'); }},
        UnreadableFile{"vectorOnly", CatalogKind::movies, [] { return QByteArray(16, 'x'); }},
        UnreadableFile{"bodyNotBlockAligned", CatalogKind::movies,
                       [] { return sealCatalogJson(kGoodJson, kStoreKey) + "abc"; }},
        UnreadableFile{"truncated", CatalogKind::movies,
                       [] { return sealCatalogJson(kGoodJson, kStoreKey).chopped(16); }},
        UnreadableFile{"longTruncatedHalfway", CatalogKind::movies,
                       [] {
                           const QByteArray sealed = sealCatalogJson(moviesJson(variedMovies(5000)), kStoreKey);
                           // Integer division rounds the half down to a whole number of blocks: a
                           // size of 1008 gives 504, then 31 blocks, then 496 bytes. The cut file
                           // thus stays aligned and has to be recognised by its missing end.
                           return sealed.first(sealed.size() / 2 / 16 * 16);
                       }},
        UnreadableFile{"longTamperedHalfway", CatalogKind::movies,
                       [] {
                           QByteArray sealed = sealCatalogJson(moviesJson(variedMovies(5000)), kStoreKey);
                           // One flipped bit leaves the length and the final block as they were,
                           // so the damage shows up in the middle, when earlier items may already
                           // have been decoded. Those must not be returned as a partial catalogue.
                           sealed[sealed.size() / 2] = char(sealed[sealed.size() / 2] ^ 0x01);
                           return sealed;
                       }},
        UnreadableFile{"longEndingBadly", CatalogKind::movies,
                       [] { return sealCatalogJson(moviesJson(variedMovies(5000)).chopped(1), kStoreKey); }},
        UnreadableFile{"foreignKey", CatalogKind::movies, [] { return sealCatalogJson(kGoodJson, kOtherKey); }},
        UnreadableFile{"notGzip", CatalogKind::movies,
                       [] { return CatalogCacheFile::encryptCatalogBytes(kGoodJson, kStoreKey); }},
        UnreadableFile{"notJson", CatalogKind::movies, [] { return sealCatalogJson("{\"schema\":1,", kStoreKey); }},
        UnreadableFile{"notAnObject", CatalogKind::movies, [] { return sealCatalogJson("[1,2]", kStoreKey); }},
        UnreadableFile{"otherSchema", CatalogKind::movies,
                       [] { return sealCatalogJson(R"({"schema":2,"fetchedAt":9,"items":[]})", kStoreKey); }},
        UnreadableFile{"noSchema", CatalogKind::movies,
                       [] { return sealCatalogJson(R"({"fetchedAt":9,"items":[]})", kStoreKey); }},
        UnreadableFile{"itemsMissing", CatalogKind::movies,
                       [] { return sealCatalogJson(R"({"schema":1,"fetchedAt":9})", kStoreKey); }},
        UnreadableFile{"itemsNotList", CatalogKind::movies,
                       [] { return sealCatalogJson(R"({"schema":1,"items":{}})", kStoreKey); }},
        UnreadableFile{"fetchedAtText", CatalogKind::movies,
                       [] { return sealCatalogJson(R"({"schema":1,"fetchedAt":"9","items":[]})", kStoreKey); }},
        UnreadableFile{"invalidUtf8", CatalogKind::movies,
                       [] { return sealCatalogJson("{\"schema\":1,\"items\":[],\"x\":\"\xff\"}", kStoreKey); }},
        UnreadableFile{"modelFieldOfWrongType", CatalogKind::live,
                       [] { return sealCatalogJson(R"({"schema":1,"items":[{"i":1,"n":"a","c":5}]})", kStoreKey); }}));

// Holds the values expected after reading beside the text, since what is missing from the text is
// replaced by a default.
struct LenientCase {
    const char* name;
    QByteArray json;
    qint64 fetchedAt;
    qsizetype categories;
};

void PrintTo(const LenientCase& lenient, std::ostream* os)
{
    *os << lenient.name;
}

class LenientCatalogFileTest : public CatalogCacheStoreTest, public ::testing::WithParamInterface<LenientCase> {};

TEST_P(LenientCatalogFileTest, ReadsWithDefaults)
{
    // Sealed with the right key and in the right format, so the outcome depends on the JSON fields
    // alone.
    writeAll(path(CatalogKind::movies), sealCatalogJson(GetParam().json, kStoreKey));
    const auto content = read(CatalogKind::movies);
    ASSERT_TRUE(content);
    EXPECT_EQ(content->fetchedAt, GetParam().fetchedAt);
    EXPECT_EQ(content->vodCategories.size(), GetParam().categories);
}

// Categories that are missing or not a list give an empty list, and a missing time gives 0 without
// losing the category beside it. Items are treated more strictly: without a proper list the whole
// file is refused.
INSTANTIATE_TEST_SUITE_P(
    Cases, LenientCatalogFileTest,
    ::testing::Values(
        LenientCase{"categoriesMissing", R"({"schema":1,"fetchedAt":9,"items":[]})", 9, 0},
        LenientCase{"categoriesNotList", R"({"schema":1,"fetchedAt":9,"items":[],"categories":3})", 9, 0},
        LenientCase{"fetchedAtMissing", R"({"schema":1,"items":[],"categories":[{"i":"1","n":"A"}]})", 0, 1}));

TEST_F(CatalogCacheStoreTest, MissingFileReadsAsNone)
{
    EXPECT_FALSE(read(CatalogKind::series));
}

TEST_F(CatalogCacheStoreTest, SamePayloadEncryptsToDifferentFilesThatReadAlike)
{
    // Sealing the same text twice gives different bytes, so files cannot be compared directly to
    // find out whether their contents match; they have to be decrypted first.
    const QByteArray first = sealCatalogJson(kGoodJson, kStoreKey);
    const QByteArray second = sealCatalogJson(kGoodJson, kStoreKey);
    EXPECT_NE(first, second);
    EXPECT_EQ(CatalogCacheFile::gunzipBytes(CatalogCacheFile::decryptCatalogBytes(first, kStoreKey)), kGoodJson);
    EXPECT_EQ(CatalogCacheFile::gunzipBytes(CatalogCacheFile::decryptCatalogBytes(second, kStoreKey)), kGoodJson);
}

TEST_F(CatalogCacheStoreTest, KeyOfWrongLengthReadsNothingAndWritesNothing)
{
    // A good movies file is there, so the store with the 31-byte key fails on its key and not on a
    // missing file.
    TestSupport::run(writeMovies({movie(1, QStringLiteral("A"))}));
    CatalogCacheStore shortKey(m_dir.path(), QByteArray(31, 'k'));
    EXPECT_FALSE(TestSupport::run(shortKey.readCatalogCache(CatalogKind::movies, &decodeVodCacheContent)));
    // Reading with such a key quietly gives nothing, but writing has to throw, or the caller would
    // believe the catalogue was saved.
    EXPECT_THROW(
        TestSupport::run(shortKey.writeCatalogCache(CatalogKind::series, QList<VodItem>{}, QList<VodCategory>{}, 1,
                                                    &encodeVodItems, &encodeVodCategories)),
        CatalogCacheError);
}

TEST_F(CatalogCacheStoreTest, BackToBackWritesLeaveTheSecond)
{
    // Both writes are started before either is waited for, so their order comes from the calls and
    // not from the run() lines below.
    QCoro::Task<> first = writeMovies({movie(1, QStringLiteral("Old"))}, 1);
    QCoro::Task<> second = writeMovies({movie(2, QStringLiteral("New"))}, 2);
    TestSupport::run(std::move(first));
    TestSupport::run(std::move(second));

    const auto content = read(CatalogKind::movies);
    ASSERT_TRUE(content);
    EXPECT_EQ(content->fetchedAt, 2);
    EXPECT_EQ(content->items, QList<VodItem>{movie(2, QStringLiteral("New"))});
}

TEST_F(CatalogCacheStoreTest, ClearQueuedAfterWriteRunsAfterItAndRemovesItsFile)
{
    TestSupport::run(m_store.writeFingerprint(QStringLiteral("http://a|u")));
    QCoro::Task<> write = writeMovies({movie(1, QStringLiteral("A"))});
    QCoro::Task<> clear = m_store.clearAll();
    // The remembered fingerprint is gone as soon as clearAll() is called, before either task has
    // been waited for; the files follow when the clear gets its turn.
    EXPECT_FALSE(m_store.fingerprint());
    TestSupport::run(std::move(write));
    TestSupport::run(std::move(clear));

    // Had the clear overtaken the write, the movies file would have been created again after it.
    EXPECT_FALSE(QFile::exists(path(CatalogKind::movies)));
    EXPECT_FALSE(QFile::exists(m_store.fingerprintPath()));
}

TEST_F(CatalogCacheStoreTest, FailedWriteKeepsOldFileAndDoesNotStopTheNextOperation)
{
    TestSupport::run(writeMovies({movie(1, QStringLiteral("Kept"))}));
    TestSupport::run(m_store.writeFingerprint(QStringLiteral("http://a|u")));
    // A folder where the temporary file should go makes the write fail before the rename.
    ASSERT_TRUE(QDir().mkpath(path(CatalogKind::movies) + QStringLiteral(".tmp")));

    // The fingerprint write is queued behind one that will fail, and must run all the same.
    QCoro::Task<> failing = writeMovies({movie(2, QStringLiteral("Lost"))});
    QCoro::Task<> fingerprint = m_store.writeFingerprint(QStringLiteral("http://b|v"));
    // The error reaches whoever waits for the failed write and does not spread to the operation
    // after it.
    EXPECT_THROW(TestSupport::run(std::move(failing)), CatalogCacheError);
    TestSupport::run(std::move(fingerprint));

    const auto content = read(CatalogKind::movies);
    ASSERT_TRUE(content);
    // The old file is replaced only by the final rename, which the failed write did not get to.
    EXPECT_EQ(content->items, QList<VodItem>{movie(1, QStringLiteral("Kept"))});
    EXPECT_EQ(m_store.readFingerprint(), QStringLiteral("http://b|v"));

    // The blocking folder is still there, so this write fails as well. The clear behind it must
    // nevertheless remove the catalogue kept from the first write.
    QCoro::Task<> failingAgain = writeMovies({movie(3, QStringLiteral("Lost"))});
    QCoro::Task<> clear = m_store.clearAll();
    EXPECT_THROW(TestSupport::run(std::move(failingAgain)), CatalogCacheError);
    TestSupport::run(std::move(clear));
    EXPECT_FALSE(QFile::exists(path(CatalogKind::movies)));
}

TEST_F(CatalogCacheStoreTest, ChainRunsOperationsOneAtATimeInCallOrderThroughFailures)
{
    QList<QString> events;
    // The gate holds the first operation open for as long as the test needs, without relying on
    // timing.
    QPromise<void> gate;
    gate.start();
    QFuture<void> opened = gate.future();

    // A coroutine lambda's captures live in the function object and not in the coroutine's frame,
    // so that object has to last until the coroutine ends. The list is captured by reference,
    // which holds because both tasks finish within this test.
    std::function<QCoro::Task<int>()> first = [&events, opened]() -> QCoro::Task<int> {
        events.append(QStringLiteral("first started"));
        co_await opened;
        events.append(QStringLiteral("first failed"));
        throw CatalogCacheError("disk full");
    };
    std::function<QCoro::Task<int>()> second = [&events]() -> QCoro::Task<int> {
        events.append(QStringLiteral("second ran"));
        co_return 2;
    };
    QCoro::Task<int> firstTask = m_store.runSerialized(std::move(first));
    QCoro::Task<int> secondTask = m_store.runSerialized(std::move(second));
    // Gives the second operation a chance to start too early; with the gate closed, the first
    // one's opening entry must be the sole event.
    QCoreApplication::processEvents();
    EXPECT_EQ(events, QList<QString>{QStringLiteral("first started")});

    // The first operation now resumes and throws, and that end, too, has to release the second.
    gate.finish();
    EXPECT_THROW(TestSupport::run(std::move(firstTask)), CatalogCacheError);
    EXPECT_EQ(TestSupport::run(std::move(secondTask)), 2);
    // The extra parentheses keep the macro from splitting its argument at the commas inside the
    // braces.
    EXPECT_EQ(events, (QList<QString>{QStringLiteral("first started"), QStringLiteral("first failed"),
                                      QStringLiteral("second ran")}));
}

TEST_F(CatalogCacheStoreTest, ReadDuringWriteSeesTheOldOrTheNewFile)
{
    // Puts a complete old file in place, so that a read during the next write has something to
    // find.
    TestSupport::run(writeMovies({movie(1, QStringLiteral("Old"))}, 1));
    QList<VodItem> many;
    for (int i = 0; i < 20000; ++i)
        many.append(movie(i + 10, QStringLiteral("New %1").arg(i)));
    // The list is copied into the call and not moved, because its size is needed at the end.
    QCoro::Task<> write = writeMovies(many, 2);

    // The read may come before or after the rename, so either time is right. A half-written file
    // would read as nothing and stop the test at the assertion.
    const auto during = read(CatalogKind::movies);
    ASSERT_TRUE(during);
    EXPECT_TRUE(during->fetchedAt == 1 || during->fetchedAt == 2);
    TestSupport::run(std::move(write));
    const auto after = read(CatalogKind::movies);
    ASSERT_TRUE(after);
    EXPECT_EQ(after->fetchedAt, 2);
    EXPECT_EQ(after->items.size(), many.size());
}

TEST_F(CatalogCacheStoreTest, FingerprintSurvivesARestartAndUnreadableOnesAreNone)
{
    TestSupport::run(m_store.writeFingerprint(QStringLiteral("http://host:8080|user")));
    EXPECT_EQ(m_store.fingerprint(), QStringLiteral("http://host:8080|user"));
    CatalogCacheStore restarted(m_dir.path(), kStoreKey);
    // A new store over the same folder takes the value from the file here, and fingerprint() then
    // returns it.
    restarted.loadFingerprint();
    EXPECT_EQ(restarted.fingerprint(), QStringLiteral("http://host:8080|user"));

    CatalogCacheStore foreign(m_dir.path(), kOtherKey);
    // The file is intact, but under another key it counts as no fingerprint.
    EXPECT_FALSE(foreign.readFingerprint());

    // The fingerprint is encrypted without being compressed, unlike a catalogue. The helper writes
    // the file directly and reads it back past the remembered value.
    const auto writeFingerprintJson = [&](const QByteArray& json) {
        writeAll(m_store.fingerprintPath(), CatalogCacheFile::encryptCatalogBytes(json, kStoreKey));
        return m_store.readFingerprint();
    };
    // This good text shows that the helper produces a readable file, so the refusals after it come
    // from the content: a number, a list at the top level and invalid UTF-8.
    EXPECT_EQ(writeFingerprintJson(R"({"fingerprint":"a|b"})"), QStringLiteral("a|b"));
    EXPECT_FALSE(writeFingerprintJson(R"({"fingerprint":5})"));
    EXPECT_FALSE(writeFingerprintJson(R"(["a|b"])"));
    EXPECT_FALSE(writeFingerprintJson("{\"fingerprint\":\"\xfe\"}"));
    // Seven unencrypted bytes are too short to hold even the vector, so the reading ends before
    // any decryption.
    writeAll(m_store.fingerprintPath(), "garbage");
    EXPECT_FALSE(m_store.readFingerprint());
}

} // namespace
