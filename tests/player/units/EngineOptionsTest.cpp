/*
 * Pins down how the player engine is configured: the exact sequence of mpv properties for each
 * live and software pair, what decides software decoding, the settings chosen when a player is
 * created, and the fallback registry's load and save hooks. Options are checked against a fake
 * player that records property writes, preferences against a store in a temporary directory. The
 * registry is a process-wide singleton, so its test empties it first and detaches the hooks at the
 * end.
 */
#include "FakeMediaPlayer.h"

#include "data/preferences/PreferencesService.h"
#include "data/storage/LocalStore.h"
#include "player/EngineFallbackRegistry.h"
#include "player/EngineOptions.h"

#include "support/TestSupport.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {
TEST(EngineOptionsTest, OptionsFollowTheLiveAndSoftwareFlagsInOrder)
{
    struct Case {
        bool live;
        bool software;
        // The options expected between the fixed head (user agent, TLS check) and the fixed tail
        // (network timeout).
        QStringList middle;
    };
    const QList<Case> cases{
        {false, true, {QStringLiteral("hwdec=no"), QStringLiteral("vd-lavc-threads=0")}},
        {true,
         true,
         {QStringLiteral("hwdec=no"), QStringLiteral("vd-lavc-threads=0"), QStringLiteral("framedrop=decoder+vo"),
          QStringLiteral("vd-lavc-skiploopfilter=nonref"), QStringLiteral("vd-lavc-fast=yes")}},
        {true, false, {QStringLiteral("hwdec=auto-safe")}},
        {false, false, {QStringLiteral("hwdec=auto-safe")}},
    };
    for (const Case& c : cases) {
        FakeMediaPlayer player;
        applyMpvOptions(player, c.live, c.software);
        const QStringList expected = QStringList{QStringLiteral("user-agent=") + EngineOptions::kBrowserIdentity,
                                                 QStringLiteral("tls-verify=yes")} +
                                     c.middle + QStringList{QStringLiteral("network-timeout=30")};
        // The lists are compared whole, so a changed order fails as well. Live with software has
        // five middle entries and so eight writes; live without it has one and so four.
        EXPECT_EQ(player.propertySets(), expected) << c.live << c.software;
    }
}

TEST(EngineOptionsTest, DecodingPolicyReadsTheRightPreference)
{
    EXPECT_FALSE(EngineOptions::wantsSoftwareDecoding(true, nullptr));
    EXPECT_TRUE(EngineOptions::wantsSoftwareDecoding(false, nullptr));

    QTemporaryDir dir;
    std::unique_ptr<LocalStore> store = TestSupport::run(openLocalBoxes(dir.path()));
    PreferencesService preferences(*store);
    preferences.init();
    EXPECT_FALSE(EngineOptions::wantsSoftwareDecoding(true, &preferences));
    EXPECT_TRUE(EngineOptions::wantsSoftwareDecoding(false, &preferences));
    // Both answers flip from their defaults after these two writes: live now wants software
    // decoding and the rest no longer does.
    TestSupport::run(preferences.setVideoDecoding(VideoDecodingPref::auto_));
    TestSupport::run(preferences.setLiveNeedsSoftware(true));
    EXPECT_TRUE(EngineOptions::wantsSoftwareDecoding(true, &preferences));
    EXPECT_FALSE(EngineOptions::wantsSoftwareDecoding(false, &preferences));
}

TEST(EngineOptionsTest, TheLogLevelIsChosenAtCreation)
{
    EXPECT_EQ(EngineOptions::fullPlayerSettings(true).logLevel, QStringLiteral("info"));
    EXPECT_EQ(EngineOptions::fullPlayerSettings(false).logLevel, QStringLiteral("error"));
    EXPECT_EQ(EngineOptions::previewPlayerSettings().logLevel, QStringLiteral("error"));
    // 33554432 bytes are 32 MiB.
    EXPECT_EQ(EngineOptions::previewPlayerSettings().demuxerBufferBytes, 33554432);
    EXPECT_FALSE(EngineOptions::fullPlayerSettings(true).ytdl);
}

TEST(EngineFallbackRegistryTest, LoadsAtAttachAndResetStoresAnEmptyList)
{
    EngineFallbackRegistry& registry = EngineFallbackRegistry::instance();
    registry.reset(); // no save hook yet: only empties
    EXPECT_TRUE(registry.keys().isEmpty());

    QList<QStringList> saved;
    registry.attachStorage(
        [] {
            return QStringList{QStringLiteral("a"), QStringLiteral("b")};
        },
        [&saved](const QStringList& keys) { saved.append(keys); });
    EXPECT_EQ(registry.keys(), (QSet<QString>{QStringLiteral("a"), QStringLiteral("b")}));
    registry.reset();
    EXPECT_TRUE(registry.keys().isEmpty());
    // One save with an empty list: attaching loaded the two keys without writing them back, and
    // the reset before attaching had nowhere to save.
    EXPECT_EQ(saved, (QList<QStringList>{QStringList{}}));
    // The save hook refers to the local list, so the singleton must let go of it before the test
    // returns.
    registry.attachStorage({}, {});
}
} // namespace
