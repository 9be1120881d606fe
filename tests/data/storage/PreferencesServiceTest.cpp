/*
 * Tests the preferences service, which holds typed settings in memory over the meta box of the
 * local store. init() loads the stored values, turning texts into enums, and each setter changes
 * the value in memory and writes its text. Tests plant raw values before loading and look at raw
 * keys afterwards, so both the key names and the exact texts are fixed here. The clock and the
 * diagnostics log are shared by the whole process, so the fixture puts them back after each test.
 */
#include "data/preferences/PreferencesService.h"
#include "data/storage/LocalStore.h"

#include "platform/async/Clock.h"
#include "platform/diagnostics/DiagnosticsLog.h"

#include "support/StorageTestSupport.h"
#include "support/TestSupport.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using StorageTestSupport::run;

namespace {
class PreferencesServiceTest : public ::testing::Test {
protected:
    // Runs after a failed test too, so a clock or an enabled log cannot leak into the next one.
    ~PreferencesServiceTest() override
    {
        Clock::setCurrent(nullptr);
        DiagnosticsLog::setEnabled(false);
    }

    // A service loaded from what the store holds now, as at start-up.
    std::unique_ptr<PreferencesService> load(PreferencesService::TelevisionCheck check = {})
    {
        auto service = std::make_unique<PreferencesService>(*m_store);
        // Must come before init(), which starts the detection when no device type is stored. With
        // no check given, the type simply stays at its default.
        service->setTelevisionCheck(std::move(check));
        service->init();
        return service;
    }

    // Writes past the typed setters, so a test can plant texts that no setter would produce.
    void store(const char* key, const QVariant& value)
    {
        run(m_store->metaBox().put(QString::fromLatin1(key), value));
    }
    QVariant stored(const char* key) const { return m_store->metaBox().get(QString::fromLatin1(key)); }

    QTemporaryDir m_dir;
    std::unique_ptr<LocalStore> m_store = run(openLocalBoxes(m_dir.path()));
};

TEST_F(PreferencesServiceTest, FreshInstallationLoadsTheDefaults)
{
    auto prefs = load();
    EXPECT_EQ(prefs->timeFormat(), TimeFormatPref::h12);
    EXPECT_EQ(prefs->deviceType(), DeviceTypePref::mobile);
    EXPECT_FALSE(prefs->deviceTypeConfirmed());
    EXPECT_EQ(prefs->autoUpdateDays(), 1);
    EXPECT_EQ(prefs->videoDecoding(), VideoDecodingPref::software);
    EXPECT_FALSE(prefs->liveNeedsSoftware());
    EXPECT_FALSE(prefs->autoplayNext());
    EXPECT_EQ(prefs->vodMinRating(), RatingFilter::off);
    EXPECT_FALSE(prefs->diagnostics());
    EXPECT_EQ(m_store->getLastCatalogUpdate(), 0);
    // Loading must not write the defaults back. An untouched setting stays absent, and so can be
    // told from one the user chose.
    EXPECT_TRUE(m_store->metaBox().keys().isEmpty());
}

// One text together with what each of the four settings makes of it. The same text goes under all
// four keys, so a row also shows how a setting treats a text meant for another one.
struct StoredTextCase {
    const char* stored; // null: absent
    TimeFormatPref timeFormat;
    DeviceTypePref deviceType;
    VideoDecodingPref decoding;
    RatingFilter rating;
};

// Found by GoogleTest by its name and used to print the parameter; otherwise it would dump the
// struct's bytes. The null case needs its own word, as a null char pointer must not be streamed.
void PrintTo(const StoredTextCase& c, std::ostream* os)
{
    *os << (c.stored ? c.stored : "absent");
}

class PreferencesStoredTextTest : public PreferencesServiceTest,
                                  public ::testing::WithParamInterface<StoredTextCase> {};

TEST_P(PreferencesStoredTextTest, StoredTextsReadBackAsTheTableSays)
{
    const StoredTextCase& c = GetParam();
    if (c.stored) {
        for (const char* key :
             {"pref_time_format", "pref_device_type", "pref_video_decoding", "pref_vod_min_rating"})
            store(key, QString::fromUtf8(c.stored));
    }
    auto prefs = load();
    EXPECT_EQ(prefs->timeFormat(), c.timeFormat);
    EXPECT_EQ(prefs->deviceType(), c.deviceType);
    EXPECT_EQ(prefs->videoDecoding(), c.decoding);
    EXPECT_EQ(prefs->vodMinRating(), c.rating);
}

// Matching is exact and case-sensitive: "tv" gives tv but "TV" gives mobile, and "R7" leaves the
// rating filter off. Video decoding has two fallbacks: an absent key means software, while a text
// it does not know, such as "12", means auto. The other three settings treat absent and unknown
// alike.
INSTANTIATE_TEST_SUITE_P(Texts, PreferencesStoredTextTest,
                         ::testing::Values(StoredTextCase{nullptr, TimeFormatPref::h12, DeviceTypePref::mobile,
                                                          VideoDecodingPref::software, RatingFilter::off},
                                           StoredTextCase{"12", TimeFormatPref::h12, DeviceTypePref::mobile,
                                                          VideoDecodingPref::auto_, RatingFilter::off},
                                           StoredTextCase{"24", TimeFormatPref::h24, DeviceTypePref::mobile,
                                                          VideoDecodingPref::auto_, RatingFilter::off},
                                           StoredTextCase{"tv", TimeFormatPref::h12, DeviceTypePref::tv,
                                                          VideoDecodingPref::auto_, RatingFilter::off},
                                           StoredTextCase{"stb", TimeFormatPref::h12, DeviceTypePref::stb,
                                                          VideoDecodingPref::auto_, RatingFilter::off},
                                           StoredTextCase{"TV", TimeFormatPref::h12, DeviceTypePref::mobile,
                                                          VideoDecodingPref::auto_, RatingFilter::off},
                                           StoredTextCase{"software", TimeFormatPref::h12, DeviceTypePref::mobile,
                                                          VideoDecodingPref::software, RatingFilter::off},
                                           StoredTextCase{"r7", TimeFormatPref::h12, DeviceTypePref::mobile,
                                                          VideoDecodingPref::auto_, RatingFilter::r7},
                                           StoredTextCase{"R7", TimeFormatPref::h12, DeviceTypePref::mobile,
                                                          VideoDecodingPref::auto_, RatingFilter::off}),
                         [](const auto& info) {
                             // GoogleTest accepts just letters, digits and underscores in these
                             // names and they must be unique, so a new text with other characters
                             // needs a mapping here.
                             return info.param.stored ? std::string(info.param.stored) : std::string("Absent");
                         });

TEST_F(PreferencesServiceTest, SettersChangeTheValueAndStoreItsText)
{
    auto prefs = load();
    int ratingChanges = 0;
    // Connected after loading, so the count covers the setter alone: one change must give one
    // signal.
    QObject::connect(prefs.get(), &PreferencesService::vodMinRatingChanged, [&] { ++ratingChanges; });
    run(prefs->setTimeFormat(TimeFormatPref::h24));
    run(prefs->setAutoUpdateDays(7));
    run(prefs->setAutoplayNext(true));
    run(prefs->setVodMinRating(RatingFilter::r8));
    run(prefs->setVideoDecoding(VideoDecodingPref::software));
    EXPECT_TRUE(prefs->uses24HourClock());
    EXPECT_EQ(ratingChanges, 1);
    EXPECT_EQ(stored("pref_time_format"), QVariant(QStringLiteral("24")));
    // Compares the number and leaves open which integer type the box holds.
    EXPECT_EQ(stored("pref_auto_update_days").toLongLong(), 7);
    EXPECT_EQ(stored("pref_autoplay_next"), QVariant(true));
    EXPECT_EQ(stored("pref_vod_min_rating"), QVariant(QStringLiteral("r8")));
    EXPECT_EQ(stored("pref_video_decoding"), QVariant(QStringLiteral("software")));

    // Going back to the default writes "12" and does not remove the key, since it is now a choice.
    run(prefs->setTimeFormat(TimeFormatPref::h12));
    EXPECT_EQ(stored("pref_time_format"), QVariant(QStringLiteral("12")));
}

// The flag forces software decoding for live streams, so choosing auto has to drop it in memory
// and in the box.
TEST_F(PreferencesServiceTest, ChoosingAutoDecodingClearsTheLiveSoftwareFlag)
{
    store("pref_live_needs_software", true);
    auto prefs = load();
    ASSERT_TRUE(prefs->liveNeedsSoftware());
    run(prefs->setVideoDecoding(VideoDecodingPref::auto_));
    EXPECT_EQ(stored("pref_video_decoding"), QVariant(QStringLiteral("auto")));
    EXPECT_EQ(stored("pref_live_needs_software"), QVariant(false));
    EXPECT_FALSE(prefs->liveNeedsSoftware());

    // The service's own flag is already false by now. Choosing auto again must not write a
    // needless false, and the removed key shows whether it did.
    run(m_store->metaBox().remove(QStringLiteral("pref_live_needs_software")));
    run(prefs->setVideoDecoding(VideoDecodingPref::auto_));
    EXPECT_FALSE(m_store->metaBox().containsKey(QStringLiteral("pref_live_needs_software")));
}

TEST_F(PreferencesServiceTest, ResetGoesBackToSoftwareDecoding)
{
    store("pref_video_decoding", QStringLiteral("auto"));
    // The service offers no setting for this key in these tests, but the reset has to remove it as
    // well.
    store("pref_player_engine", QStringLiteral("exo"));
    auto prefs = load();
    ASSERT_EQ(prefs->videoDecoding(), VideoDecodingPref::auto_);
    // Switched on after loading and before the reset, so that the reset's own entry is recorded.
    DiagnosticsLog::setEnabled(true);
    run(prefs->resetPlayerSettings());
    EXPECT_EQ(prefs->videoDecoding(), VideoDecodingPref::software);
    // The keys are removed rather than overwritten. Software is what an absent decoding key means,
    // so memory and a later load agree.
    EXPECT_FALSE(m_store->metaBox().containsKey(QStringLiteral("pref_video_decoding")));
    EXPECT_FALSE(m_store->metaBox().containsKey(QStringLiteral("pref_player_engine")));
    const auto entries = DiagnosticsLog::instance().entries();
    ASSERT_FALSE(entries.isEmpty());
    EXPECT_EQ(entries.front().message(), QStringLiteral("player settings reset to automatic"));
    EXPECT_EQ(entries.front().tag(), QStringLiteral("settings"));
}

TEST_F(PreferencesServiceTest, DeviceTypeConfirmationIsOnlyEverSetByAConfirmingChoice)
{
    auto prefs = load();
    // The false stores the type without marking it as confirmed. Left out, as in the next call,
    // the choice counts as confirming.
    run(prefs->setDeviceType(DeviceTypePref::tv, false));
    EXPECT_EQ(stored("pref_device_type"), QVariant(QStringLiteral("tv")));
    EXPECT_FALSE(m_store->metaBox().containsKey(QStringLiteral("pref_device_type_confirmed")));

    run(prefs->setDeviceType(DeviceTypePref::mobile));
    EXPECT_TRUE(prefs->deviceTypeConfirmed());
    EXPECT_EQ(stored("pref_device_type_confirmed"), QVariant(true));

    // Already confirmed: only the type is written.
    run(m_store->metaBox().remove(QStringLiteral("pref_device_type_confirmed")));
    run(prefs->setDeviceType(DeviceTypePref::stb));
    EXPECT_EQ(stored("pref_device_type"), QVariant(QStringLiteral("stb")));
    EXPECT_FALSE(m_store->metaBox().containsKey(QStringLiteral("pref_device_type_confirmed")));
}

QCoro::Task<bool> answer(bool television)
{
    co_return television;
}

QCoro::Task<bool> failing()
{
    throw std::runtime_error("no answer");
    // Never reached, but it is what makes this function a coroutine. Without it the throw would
    // happen at the call itself, instead of being kept in the task and raised when it is awaited.
    co_return false;
}

TEST_F(PreferencesServiceTest, TelevisionIsDetectedOnlyWhenNoTypeIsStored)
{
    auto prefs = load([] { return answer(true); });
    // init() returns without waiting for the detection, so the result has to be polled for.
    ASSERT_TRUE(TestSupport::waitUntil([&] { return prefs->deviceType() == DeviceTypePref::tv; }));
    // The type changes in memory before its write is known to be finished; the flush waits for the
    // box.
    run(m_store->metaBox().flush());
    EXPECT_EQ(stored("pref_device_type"), QVariant(QStringLiteral("tv")));
    // A detected type is a guess and must not count as the user's confirmation.
    EXPECT_FALSE(prefs->deviceTypeConfirmed());

    store("pref_device_type", QStringLiteral("mobile"));
    auto again = load([] { return answer(true); });
    // Gives a detection that should not have started the chance to run and overwrite the stored
    // "mobile".
    QCoreApplication::processEvents();
    EXPECT_EQ(again->deviceType(), DeviceTypePref::mobile);
}

// Calls the detection directly and not through init(), so that run() would pass on an exception
// that escaped. The type stays at its default and nothing is stored, so a later start can try
// again.
TEST_F(PreferencesServiceTest, FailedDetectionIsSwallowed)
{
    auto prefs = std::make_unique<PreferencesService>(*m_store);
    prefs->setTelevisionCheck([] { return failing(); });
    EXPECT_NO_THROW(run(prefs->detectDeviceType()));
    EXPECT_EQ(prefs->deviceType(), DeviceTypePref::mobile);
    EXPECT_FALSE(m_store->metaBox().containsKey(QStringLiteral("pref_device_type")));
}

TEST_F(PreferencesServiceTest, DiagnosticsSwitchDrivesTheLog)
{
    auto prefs = load();
    run(prefs->setDiagnostics(true));
    EXPECT_TRUE(DiagnosticsLog::isEnabled());
    // Switching on through the service also fills in the version line, which setting the log's
    // flag alone is not shown to do.
    EXPECT_FALSE(DiagnosticsLog::instance().versionLine().isEmpty());
    EXPECT_EQ(stored("pref_diagnostics"), QVariant(true));

    // Puts an entry in the log first, so that the empty log after switching off proves that the
    // entries were dropped.
    DiagnosticsLog::log(QStringLiteral("something"), QStringLiteral("test"));
    ASSERT_FALSE(DiagnosticsLog::instance().entries().isEmpty());
    run(prefs->setDiagnostics(false));
    EXPECT_FALSE(DiagnosticsLog::isEnabled());
    EXPECT_TRUE(DiagnosticsLog::instance().entries().isEmpty());
    EXPECT_EQ(stored("pref_diagnostics"), QVariant(false));

    // A stored true turns the log on at start-up.
    store("pref_diagnostics", true);
    auto again = load();
    EXPECT_TRUE(again->diagnostics());
    EXPECT_TRUE(DiagnosticsLog::isEnabled());
}

TEST_F(PreferencesServiceTest, MarkCatalogUpdatedStoresNowInMilliseconds)
{
    // The time does not fit 32 bits, so reading it back unchanged also shows that no step on the
    // way narrows it.
    ManualClock clock(1'765'432'100'123);
    Clock::setCurrent(&clock);
    auto prefs = load();
    run(prefs->markCatalogUpdated());
    EXPECT_EQ(m_store->getLastCatalogUpdate(), 1'765'432'100'123);
}
} // namespace
