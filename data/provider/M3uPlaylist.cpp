/*
 * Turns the bytes of an M3U text into channels and categories. parseM3uPlaylist cuts the text into
 * lines; M3uReader keeps the details of an #EXTINF line until the next non-blank line without a
 * leading "#", which becomes a channel or is dropped. Until then the details are views into the
 * caller's bytes, which must stay alive and unchanged during the parse. Categories come from the
 * group titles, in the order in which accepted channels first use them.
 */
#include "data/provider/M3uPlaylist.h"

#include "platform/json/QStringBlocks.h"
#include "platform/json/Utf8Text.h"
#include "platform/memory/FreshMemory.h"

#include <QHash>

#include <algorithm>
#include <array>
#include <cstring>
#include <optional>
#include <string_view>

namespace {
constexpr std::string_view kExtinf = "#EXTINF";
constexpr std::string_view kLogoAttribute = "tvg-logo=\"";
constexpr std::string_view kGroupAttribute = "group-title=\"";

std::string_view viewOf(QByteArrayView bytes)
{
    return std::string_view(bytes.data(), size_t(bytes.size()));
}

bool hasNonAscii(std::string_view text)
{
    return std::any_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
}

// The value in double quotes right after the first occurrence of attribute that has a closing quote.
std::optional<std::string_view> attributeValue(std::string_view line, std::string_view attribute)
{
    size_t from = 0;
    while (true) {
        const size_t at = line.find(attribute, from);
        if (at == std::string_view::npos)
            return std::nullopt;
        const size_t start = at + attribute.size();
        const size_t end = line.find('"', start);
        if (end != std::string_view::npos)
            return Utf8Text::trimmed(line.substr(start, end - start));
        from = at + 1;
    }
}

bool isStreamScheme(std::string_view line)
{
    static constexpr std::array<std::string_view, 7> kSchemes = {"http", "https", "rtmp", "rtmps",
                                                                 "rtsp", "rtp",   "udp"};
    const size_t colon = line.find("://");
    // The longest accepted scheme has 5 characters, which also keeps the copy within scheme[6].
    // "HTTP" passes as http; "file" has a fitting length but is not in the list.
    if (colon == std::string_view::npos || colon > 5)
        return false;
    char scheme[6] = {};
    for (size_t i = 0; i < colon; ++i)
        scheme[i] = char(std::tolower(static_cast<unsigned char>(line[i])));
    const std::string_view name(scheme, colon);
    return std::find(kSchemes.begin(), kSchemes.end(), name) != kSchemes.end();
}

// Turns the lines into channels; keeps one copy of each group title it meets.
class M3uReader {
public:
    explicit M3uReader(qsizetype expectedChannels) : m_prefault(m_playlist.channels)
    {
        m_playlist.channels.reserve(expectedChannels);
    }

    void readLine(std::string_view line)
    {
        line = Utf8Text::trimmed(line);
        if (line.empty())
            return;
        if (line.substr(0, kExtinf.size()) == kExtinf)
            readExtinf(line);
        else if (line[0] != '#')
            readUrl(line);
    }

    // Moves the playlist out, so it is called once, after the last line.
    M3uPlaylist take() { return std::move(m_playlist); }

private:
    void readExtinf(std::string_view line)
    {
        // Taking the last comma keeps a comma inside an attribute from cutting the name:
        // group-title="A,B",News gives News. Without any comma the name stays empty and addChannel
        // uses the address instead.
        const size_t comma = line.rfind(',');
        m_name = comma == std::string_view::npos ? std::string_view() : Utf8Text::trimmed(line.substr(comma + 1));
        m_logo = attributeValue(line, kLogoAttribute);
        m_group = attributeValue(line, kGroupAttribute).value_or(std::string_view());
    }

    void readUrl(std::string_view line)
    {
        if (isStreamScheme(line))
            addChannel(line);
        // Cleared for a rejected address too, so its name, logo and group cannot pass to the next
        // channel.
        m_name = {};
        m_logo.reset();
        m_group = {};
    }

    void addChannel(std::string_view line)
    {
        LiveChannel channel;
        channel.url = m_strings.make(line);
        // Pure ASCII is hashed without a conversion. Otherwise the made string is hashed, so the
        // id matches m3uChannelId of the stored url even if making it altered the bytes.
        channel.id = hasNonAscii(line) ? m3uChannelId(*channel.url) : m3uChannelId(QByteArrayView(line));
        channel.name = m_name.empty() ? *channel.url : m_strings.make(m_name);
        if (m_logo && !m_logo->empty())
            channel.icon = m_strings.make(*m_logo);
        channel.categoryId = group(m_group);
        m_prefault.beforeAppend();
        m_playlist.channels.append(std::move(channel));
    }

    QString group(std::string_view title)
    {
        if (title.empty())
            return QStringLiteral("");
        // fromRawData allows the lookup without copying the title; the key inserted below is a
        // deep copy that owns its bytes.
        auto found = m_groups.constFind(QByteArray::fromRawData(title.data(), qsizetype(title.size())));
        if (found != m_groups.constEnd())
            return *found;
        const QString made = m_strings.make(title);
        m_groups.insert(QByteArray(title.data(), qsizetype(title.size())), made);
        m_playlist.categories.append(LiveCategory{made, made, std::nullopt});
        return made;
    }

    M3uPlaylist m_playlist;
    // Built from m_playlist.channels, so it must stay declared after m_playlist: members are
    // initialised in the order of declaration.
    ListPrefault<QList<LiveChannel>> m_prefault;
    QStringBlocks m_strings;
    QHash<QByteArray, QString> m_groups;
    std::string_view m_name;
    std::optional<std::string_view> m_logo;
    std::string_view m_group;
};

qsizetype countLines(std::string_view text)
{
    qsizetype lines = 1;
    const char* at = text.data();
    const char* end = text.data() + text.size();
    while ((at = static_cast<const char*>(std::memchr(at, '\n', size_t(end - at)))) != nullptr) {
        ++lines;
        ++at;
    }
    return lines;
}

M3uPlaylist directStream(const QString& playlistUrl)
{
    LiveChannel channel;
    channel.id = m3uChannelId(playlistUrl);
    channel.name = QStringLiteral("Direct Stream");
    channel.categoryId = QStringLiteral("");
    channel.url = playlistUrl;
    M3uPlaylist playlist;
    playlist.channels.append(std::move(channel));
    return playlist;
}
} // namespace

qint64 m3uChannelId(QByteArrayView utf8)
{
    quint64 hash = 0xcbf29ce484222325ULL;
    for (char c : utf8) {
        // The cast keeps bytes from 0x80 up from being sign-extended where char is signed, so an
        // address has the same id on every platform.
        hash ^= static_cast<unsigned char>(c);
        hash *= 0x100000001b3ULL;
    }
    // The mask leaves 0 to 9007199254740991, so the id is never negative.
    return qint64(hash & ((quint64(1) << 53) - 1));
}

qint64 m3uChannelId(const QString& text)
{
    return m3uChannelId(QByteArrayView(text.toUtf8()));
}

M3uPlaylist parseM3uPlaylist(QByteArrayView utf8, const QString& playlistUrl)
{
    std::string_view text = Utf8Text::trimmed(viewOf(utf8));
    // The marker counts anywhere in the text; a text that has it but no usable address gives an
    // empty playlist, not the direct stream.
    if (text.find(kExtinf) == std::string_view::npos)
        return directStream(playlistUrl);
    // A size estimate at two lines per channel: a header and two channels make 5 lines, and 5 / 2
    // + 1 reserves 3.
    M3uReader reader(countLines(text) / 2 + 1);
    while (!text.empty()) {
        const size_t end = text.find('\n');
        reader.readLine(text.substr(0, end));
        if (end == std::string_view::npos)
            break;
        text.remove_prefix(end + 1);
    }
    return reader.take();
}

M3uPlaylist parseM3uPlaylist(const QString& text, const QString& playlistUrl)
{
    const QByteArray utf8 = text.toUtf8();
    return parseM3uPlaylist(QByteArrayView(utf8), playlistUrl);
}
