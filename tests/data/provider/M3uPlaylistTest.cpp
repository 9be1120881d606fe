/*
 * Covers how M3U text becomes channels and categories, from single entries to fixture files and a
 * long generated list. An #EXTINF line describes the address that follows it, and the address is
 * what creates a channel; text without such a line is taken as one direct stream at the playlist's
 * own address. Most tests go through the small helpers, which parse a literal and reduce the
 * result to names, while the file and byte tests call the parser's byte overload to include
 * decoding.
 */
#include "data/provider/M3uPlaylist.h"

#include <QFile>

#include "support/CaseLabel.h"

#include <gtest/gtest.h>

namespace {
// Passed as the playlist's own address, which the parser uses as the channel address when it falls
// back to a direct stream.
const QString kPlaylistUrl = QStringLiteral("http://lists.example.test/list.m3u");

QByteArray fixture(const char* name)
{
    // The macro must expand to a string literal, because it is joined with "/" at compile time.
    QFile file(QStringLiteral(BRELT_M3U_FIXTURES "/") + QLatin1String(name));
    // A failed open is reported with the file name but does not stop the helper, which then
    // returns empty data.
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name;
    return file.readAll();
}

M3uPlaylist parse(const char* text)
{
    return parseM3uPlaylist(QString::fromUtf8(text), kPlaylistUrl);
}

QStringList names(const M3uPlaylist& playlist)
{
    QStringList list;
    for (const LiveChannel& channel : playlist.channels)
        list.append(channel.name);
    return list;
}

QStringList categoryNames(const M3uPlaylist& playlist)
{
    QStringList list;
    for (const LiveCategory& category : playlist.categories)
        list.append(category.name);
    return list;
}

TEST(M3uPlaylist, TextWithoutExtinfIsOneDirectStream)
{
    // The last text shows that the marker is matched with case: "#extinf" does not make it a
    // playlist, and its address is ignored.
    for (const char* text : {"", "<html><body>Not found</body></html>", "#EXTM3U\n#extinf:-1,A\nhttp://a/1"}) {
        const M3uPlaylist playlist = parse(text);
        ASSERT_EQ(playlist.channels.size(), 1) << text;
        const LiveChannel& channel = playlist.channels[0];
        EXPECT_EQ(channel.name, "Direct Stream");
        EXPECT_EQ(channel.url, kPlaylistUrl);
        EXPECT_EQ(channel.categoryId, QString(""));
        EXPECT_EQ(channel.id, m3uChannelId(kPlaylistUrl));
        EXPECT_EQ(channel.icon, std::nullopt);
        EXPECT_TRUE(playlist.categories.isEmpty());
    }
}

struct EntryCase {
    const char* text;
    QString name;
    std::optional<QString> icon;
    QString group;
};

void PrintTo(const EntryCase& c, std::ostream* os)
{
    printCaseLabel(c.text, os);
}

class M3uEntry : public testing::TestWithParam<EntryCase> {};

TEST_P(M3uEntry, ReadsNameLogoAndGroup)
{
    const M3uPlaylist playlist = parse(GetParam().text);
    ASSERT_EQ(playlist.channels.size(), 1) << GetParam().text;
    const LiveChannel& channel = playlist.channels[0];
    EXPECT_EQ(channel.name, GetParam().name);
    EXPECT_EQ(channel.icon, GetParam().icon);
    EXPECT_EQ(channel.categoryId, GetParam().group);
    EXPECT_EQ(channel.url, "http://s/1");
    EXPECT_EQ(channel.epgChannelId, std::nullopt);
    EXPECT_EQ(channel.num, std::nullopt);
}

// A name left empty or without a comma falls back to the address. An address standing before the
// first #EXTINF still becomes a channel. The unquoted logo is passed over in favour of the later
// quoted one, and when two #EXTINF lines follow each other the second replaces the first. Outer
// blanks and carriage returns are trimmed.
INSTANTIATE_TEST_SUITE_P(
    Cases, M3uEntry,
    testing::Values(EntryCase{"#EXTINF:-1 tvg-logo=\"http://l/a.png\" group-title=\"News\",A, B, C\nhttp://s/1",
                              "C", "http://l/a.png", "News"},
                    EntryCase{"#EXTINF:-1 group-title=\"G\",\nhttp://s/1", "http://s/1", std::nullopt, "G"},
                    EntryCase{"http://s/1\n#EXTINF:-1,dangling", "http://s/1", std::nullopt, ""},
                    EntryCase{"#EXTINF:-1 tvg-logo=\"\" group-title=\"  \",N\nhttp://s/1", "N", std::nullopt, ""},
                    EntryCase{"#EXTINF:-1 tvg-logo=\" http://l \",N\nhttp://s/1", "N", "http://l", ""},
                    EntryCase{"#EXTINF:-1 tvg-logo=broken group-title=\"G\" x tvg-logo=\"http://l\",N\nhttp://s/1",
                              "N", "http://l", "G"},
                    EntryCase{"#EXTINF:-1,First\n#EXTINF:-1 group-title=\"G2\",Second\nhttp://s/1", "Second",
                              std::nullopt, "G2"},
                    EntryCase{"#EXTINF:-1 no comma here\nhttp://s/1", "http://s/1", std::nullopt, ""},
                    EntryCase{"  #EXTINF:-1 , Spaced  \r\n   http://s/1   \r\n", "Spaced", std::nullopt, ""}));

TEST(M3uPlaylist, EntryNamesTakeTheTextAfterTheLastComma)
{
    // Commas inside a title cut it short: "A, B, C" gives "C".
    EXPECT_EQ(names(parse("#EXTINF:-1,A, B, C\nhttp://s/1")), QStringList({"C"}));
}

TEST(M3uPlaylist, GroupsAreListedOnceInOrderOfFirstUse)
{
    const M3uPlaylist playlist =
        parse("#EXTINF:-1 group-title=\"B\",1\nhttp://s/1\n#EXTINF:-1 group-title=\"A\",2\nhttp://s/2\n"
              "#EXTINF:-1 group-title=\"B\",3\nhttp://s/3\n#EXTINF:-1 group-title=\"C\",4\n");
    // Group C is not listed because its entry has no address after it, and B appears once although
    // two channels use it.
    EXPECT_EQ(categoryNames(playlist), QStringList({"B", "A"}));
    EXPECT_EQ(playlist.categories[0].id, "B");
    // The parser leaves the count unset, even for B with its two channels.
    EXPECT_EQ(playlist.categories[0].count, std::nullopt);
    EXPECT_EQ(names(playlist), QStringList({"1", "2", "3"}));
}

TEST(M3uPlaylist, ExtinfWithoutAddressesGivesNothing)
{
    const M3uPlaylist playlist = parse("#EXTM3U\n#EXTINF:-1 group-title=\"G\",A\n#EXTINF:-1,B\n");
    EXPECT_TRUE(playlist.channels.isEmpty());
    // A group needs a channel to be listed, so the entry without an address leaves no trace of G.
    EXPECT_TRUE(playlist.categories.isEmpty());
}

TEST(M3uPlaylist, OnlyStreamSchemesBecomeChannels)
{
    const M3uPlaylist playlist =
        parse("#EXTINF:-1,A\nfile:///etc/passwd\n#EXTINF:-1,B\nHTTPS://s/b\n#EXTINF:-1,C\nlavfi://x\n"
              "#EXTINF:-1,D\nrtsp://cam/1\n#EXTINF:-1,E\nrelative/path.ts\n#EXTINF:-1,F\nrtp://@239.0.0.1:5000\n");
    // Schemes are matched without regard to case, so HTTPS passes. The file, lavfi and relative
    // addresses are dropped together with their names.
    EXPECT_EQ(names(playlist), QStringList({"B", "D", "F"}));
}

// These ids are stored in favourites and history; they must never change.
TEST(M3uPlaylist, ChannelIdsArePinned)
{
    EXPECT_EQ(m3uChannelId(QString("")), 5239054864098085LL);
    EXPECT_EQ(m3uChannelId(QString("http://s/1")), 2533170872752348LL);
    EXPECT_EQ(m3uChannelId(QString::fromUtf8("http://s/é")), 3738215315349921LL);
    // The closing #EXTINF has no address and adds no channel, but without it the text would count
    // as one direct stream. The repeated address gives two entries with one id.
    const M3uPlaylist twice = parse("http://s/1\nhttp://s/1\n#EXTINF:-1,x\n");
    ASSERT_EQ(twice.channels.size(), 2);
    EXPECT_EQ(twice.channels[0].id, twice.channels[1].id);
    for (const LiveChannel& channel : parse("http://a\nhttps://b/c?d=e\nrtmp://f").channels) {
        // Below 2^53 a double holds whole numbers exactly, so an id in this range keeps its value
        // if it passes through one.
        EXPECT_GE(channel.id, 0);
        EXPECT_LT(channel.id, 1LL << 53);
    }
}

TEST(M3uPlaylist, ReadsAPlaylistWithBomAndWindowsLineEnds)
{
    // The view points into the temporary returned by fixture(), which lives until the end of this
    // statement; a view stored for later use would dangle.
    const M3uPlaylist playlist = parseM3uPlaylist(QByteArrayView(fixture("bom-crlf.m3u")), kPlaylistUrl);
    EXPECT_EQ(names(playlist), QStringList({"News 24", "Sport One HD", "le soir"}));
    EXPECT_EQ(categoryNames(playlist), QStringList({"News", "Sport"}));
    EXPECT_EQ(playlist.channels[1].url, "https://streams.example.test/sport1.m3u8");
    EXPECT_EQ(playlist.channels[1].icon, std::nullopt);
    EXPECT_EQ(playlist.channels[2].icon, QString("http://logos.example.test/fr.png"));
}

TEST(M3uPlaylist, ReadsPublicPlaylistShapes)
{
    const M3uPlaylist playlist = parseM3uPlaylist(QByteArrayView(fixture("iptv-org-style.m3u")), kPlaylistUrl);
    // Two of the entries carry their address as the name, one of them having a logo but no usable
    // title.
    EXPECT_EQ(names(playlist),
              QStringList({"Alpha TV (1080p)", "Beta Kids [Not 24/7]", "Gamma", "udp://@239.1.1.1:1234", "Epsilon",
                           "https://zeta.example.test/no-extinf.m3u8"}));
    // A group title with a semicolon stays one category and is not split in two.
    EXPECT_EQ(categoryNames(playlist), QStringList({"General", "Kids;Animation"}));
    EXPECT_EQ(playlist.channels[3].icon, QString("https://i.imgur.test/delta.png"));
    EXPECT_EQ(playlist.channels[5].categoryId, QString(""));

    const M3uPlaylist xtream = parseM3uPlaylist(QByteArrayView(fixture("xtream-export.m3u")), kPlaylistUrl);
    ASSERT_EQ(xtream.channels.size(), 3);
    // The id does not tell entries apart: both channels are kept although they share it.
    EXPECT_EQ(xtream.channels[0].id, xtream.channels[1].id);
    EXPECT_EQ(xtream.channels[2].name, "DE: Das Erste");
    EXPECT_EQ(categoryNames(xtream), QStringList({"UK | Entertainment", "DE | Vollprogramm"}));
}

TEST(M3uPlaylist, LongPlaylistsKeepEveryEntryApart)
{
    // Enough entries for their texts to span several of the reader's shared text blocks.
    const QByteArray kNames[] = {"Channel", "\xd9\x82\xd9\x86\xd8\xa7\xd8\xa9", "Caf\xe9", QByteArray(2500, 'n')};
    QByteArray text = "#EXTM3U\n";
    // One name in four is 2500 bytes long, so 2000 of the 8000 entries alone bring five million
    // bytes of names.
    for (int i = 0; i < 8000; ++i) {
        const QByteArray n = QByteArray::number(i);
        text += "#EXTINF:-1 tvg-logo=\"http://img.test/" + n + ".png\" group-title=\"G" +
                QByteArray::number(i % 9) + "\"," + kNames[i % 4] + ' ' + n + "\nhttp://s.test/live/" + n +
                ".ts\n";
    }
    const M3uPlaylist playlist = parseM3uPlaylist(QByteArrayView(text), kPlaylistUrl);
    ASSERT_EQ(playlist.channels.size(), 8000);
    for (int i = 0; i < 8000; ++i) {
        const LiveChannel& channel = playlist.channels[i];
        const QString n = QString::number(i);
        // The name's bytes are decoded on their own before the space and number are added. The
        // stray 0xE9 must therefore become a replacement character without swallowing the space
        // after it.
        ASSERT_EQ(channel.name, QString::fromUtf8(kNames[i % 4]) + u' ' + n) << "entry " << i;
        ASSERT_EQ(channel.url, QStringLiteral("http://s.test/live/") + n + QStringLiteral(".ts")) << "entry " << i;
        ASSERT_EQ(channel.icon, QStringLiteral("http://img.test/") + n + QStringLiteral(".png")) << "entry " << i;
        ASSERT_EQ(channel.categoryId, QStringLiteral("G") + QString::number(i % 9)) << "entry " << i;
    }
    // The groups come from i % 9, which gives G0 to G8.
    EXPECT_EQ(playlist.categories.size(), 9);
}

TEST(M3uPlaylist, MalformedUtf8IsReplaced)
{
    const M3uPlaylist playlist =
        parseM3uPlaylist(QByteArrayView("#EXTINF:-1,Caf\xe9\nhttp://s/\xff"), kPlaylistUrl);
    ASSERT_EQ(playlist.channels.size(), 1);
    EXPECT_EQ(playlist.channels[0].name, QString::fromUtf8("Caf\uFFFD"));
    // The id is computed from the address after decoding, so it matches that of the text with the
    // replacement character in it.
    EXPECT_EQ(playlist.channels[0].id, m3uChannelId(QString::fromUtf8("http://s/\uFFFD")));
}
} // namespace
