/*
 * Collects redacted log entries for display and echoes them to a throttled console. log() and
 * error() build an entry if the log is enabled; add() redacts it, and store() drops an immediate
 * repeat, puts it first in the list and prints it. Status text is redacted too. The private
 * setters emit their signal only on a real change, and the free functions at the end build the
 * labels that replace addresses.
 */
#include "platform/diagnostics/DiagnosticsLog.h"

#include "BuildSettings.h"

#include <QRegularExpression>
#include <QStringList>
#include <QUrl>

namespace {

const QRegularExpression& urlPattern()
{
    // Built once. Every scheme a stream or a playlist may use (an address in a playlist or from a
    // provider can be any of them, and mpv prints them back); an address ends before whitespace,
    // quotes, angle brackets, closing brackets or a comma.
    static const QRegularExpression pattern(QStringLiteral(R"((?:https?|rtmps?|rtsp|rtp|udp)://[^\s'"<>)\]},]+)"),
                                            QRegularExpression::CaseInsensitiveOption |
                                                QRegularExpression::UseUnicodePropertiesOption);
    return pattern;
}

// The port an address means when it names none, so that both forms get one label.
int defaultPort(const QString& scheme)
{
    // QUrl lower-cases the scheme, so exact comparison is enough.
    if (scheme == QLatin1String("http"))
        return 80;
    if (scheme == QLatin1String("https") || scheme == QLatin1String("rtmps"))
        return 443;
    if (scheme == QLatin1String("rtmp"))
        return 1935;
    if (scheme == QLatin1String("rtsp"))
        return 554;
    // Schemes without a default, such as udp and rtp: no explicit port equals -1, so their port
    // stays in the label.
    return -1;
}

// Splits the path while it is still encoded, so an encoded slash (%2F) does not count as a
// separator, and decodes afterwards: "/live/a%20b.ts" gives "a b.ts". A path ending in a slash
// gives an empty segment.
QString lastPathSegment(const QUrl& url)
{
    const QString path = url.path(QUrl::FullyEncoded);
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    const QString encoded = slash < 0 ? path : path.mid(slash + 1);
    return QUrl::fromPercentEncoding(encoded.toUtf8());
}

} // namespace

QString diagLevelText(DiagLevel level)
{
    switch (level) {
    case DiagLevel::info:
        return QStringLiteral("DiagLevel.info");
    case DiagLevel::warn:
        return QStringLiteral("DiagLevel.warn");
    case DiagLevel::error:
        return QStringLiteral("DiagLevel.error");
    }
    return QString();
}

DiagnosticsEntry::DiagnosticsEntry(QString tag, QString message, QString details, DiagLevel level, QDateTime time)
    : m_tag(std::move(tag)), m_message(std::move(message)), m_details(std::move(details)), m_level(level),
      m_time(std::move(time))
{
}

DiagnosticsEntry DiagnosticsEntry::redacted() const
{
    const QString message = DiagnosticsLog::redactUrls(m_message);
    const QString details = DiagnosticsLog::redactUrls(m_details);
    if (message == m_message && details == m_details)
        return *this;
    // Keeps the original time, so redaction does not make the entry look newer.
    return DiagnosticsEntry(m_tag, message, details, m_level, m_time);
}

// Nothing here takes a lock, so calls belong on the event loop's thread; DeveloperLog queues lines
// from other threads for that reason.
DiagnosticsLog& DiagnosticsLog::instance()
{
    static DiagnosticsLog log;
    return log;
}

void DiagnosticsLog::log(const QString& message, const QString& tag, DiagLevel level)
{
    if (!isEnabled())
        return;
    add(DiagnosticsEntry(tag, message, QString(), level));
}

void DiagnosticsLog::error(const QString& error, const QString& details, const QString& tag)
{
    if (!isEnabled())
        return;
    add(DiagnosticsEntry(tag, error, details, DiagLevel::error));
}

void DiagnosticsLog::add(const DiagnosticsEntry& entry)
{
    // Redacting before store() means that neither the list, the repeat check nor the console sees
    // the raw address.
    instance().store(entry.redacted());
}

void DiagnosticsLog::store(const DiagnosticsEntry& entry)
{
    // Only the latest entry's tag and message are compared, not its details or level. Messages A,
    // A, B, A are stored as A, B, A. Addresses that share a label, for example because they differ
    // only in the query, count as the same message.
    QString key = entry.tag() + QLatin1Char('|') + entry.message();
    if (key == m_lastKey)
        return;
    m_lastKey = std::move(key);

    QList<DiagnosticsEntry> next;
    // The new entry plus as many older ones as fit: at 60 entries, the 59 newest are kept and the
    // oldest falls out.
    next.reserve(qMin(m_entries.size() + 1, qsizetype(kMaxEntries)));
    next.append(entry);
    for (const DiagnosticsEntry& older : std::as_const(m_entries)) {
        if (next.size() >= kMaxEntries)
            break;
        next.append(older);
    }
    setEntries(std::move(next));

    m_console.print(
        QStringLiteral("=== ErrorCapture[%1] ===\n%2\n%3").arg(entry.tag(), entry.message(), entry.details()));
}

void DiagnosticsLog::setStatus(const std::optional<QString>& text)
{
    if (!isEnabled())
        return;
    // No text clears the line.
    instance().setStatusLine(text ? redactUrls(*text) : QString());
}

void DiagnosticsLog::setEnabled(bool enabled)
{
    DiagnosticsLog& self = instance();
    if (self.m_enabled == enabled)
        return;
    self.m_enabled = enabled;
    // Listeners are told before the clearing below, so during this signal they can still read the
    // old entries and status. The version line survives disabling.
    Q_EMIT self.enabledChanged();
    if (!enabled) {
        clear();
        self.setStatusLine(QString());
    }
}

bool DiagnosticsLog::isEnabled()
{
    return instance().m_enabled;
}

void DiagnosticsLog::clear()
{
    DiagnosticsLog& self = instance();
    // Without this, a message equal to the last one before the clear would be taken for a repeat
    // and not recorded.
    self.m_lastKey.clear();
    self.setEntries({});
}

QString DiagnosticsLog::redactUrls(const QString& text)
{
    // Cheap exit for the common case, before the regular expression runs.
    if (!text.contains(QLatin1String("://")))
        return text;
    QString result;
    qsizetype copiedUpTo = 0;
    QRegularExpressionMatchIterator matches = urlPattern().globalMatch(text);
    while (matches.hasNext()) {
        const QRegularExpressionMatch match = matches.next();
        // Copies the plain text between the previous address and this one; copiedUpTo marks where
        // the input has been dealt with. For an address at positions 5 to 15, characters 0 to 4
        // are copied, the label is added and copying resumes at 15.
        result += QStringView(text).mid(copiedUpTo, match.capturedStart() - copiedUpTo);
        result += streamLabel(match.captured());
        copiedUpTo = match.capturedEnd();
    }
    // A match is never empty, so 0 here means that none was found.
    if (copiedUpTo == 0)
        return text;
    result += QStringView(text).mid(copiedUpTo);
    return result;
}

// Nothing is awaited, so the line is already set when the call returns. Version 1.2.3 with build
// 45 gives "v1.2.3+45".
QCoro::Task<> DiagnosticsLog::recordAppVersion()
{
    try {
        const QString version = QString::fromUtf8(BuildSettings::kAppVersion);
        const QString build = QString::fromUtf8(BuildSettings::kBuildNumber);
        instance().setVersionLine(QLatin1Char('v') + version + QLatin1Char('+') + build);
    } catch (...) {
        // The version line is a convenience; it keeps its value when the version cannot be read.
    }
    co_return;
}

void DiagnosticsLog::setEntries(QList<DiagnosticsEntry> entries)
{
    // Clearing an empty log emits no signal; any other replacement does.
    if (entries.isEmpty() && m_entries.isEmpty())
        return;
    m_entries = std::move(entries);
    Q_EMIT entriesChanged();
}

void DiagnosticsLog::setStatusLine(const QString& line)
{
    if (line == m_statusLine)
        return;
    m_statusLine = line;
    Q_EMIT statusLineChanged();
}

void DiagnosticsLog::setVersionLine(const QString& line)
{
    if (line == m_versionLine)
        return;
    m_versionLine = line;
    Q_EMIT versionLineChanged();
}

// Builds a label from which the same server can be recognised without showing its name. User info,
// query and all but the last path segment are left out.
QString streamLabel(const QString& address)
{
    const QUrl url(address, QUrl::TolerantMode);
    if (!url.isValid())
        return QStringLiteral("stream");
    // QUrl gives the host lower-cased and an IPv6 literal without its brackets.
    const QString host = url.host();
    if (host.isEmpty())
        return QStringLiteral("stream");

    // A port is hashed only when it differs from the scheme's default: http with port 80 gets the
    // same label as http without a port, while port 8080 gives another.
    QString hostAndPort = host;
    const int port = url.port();
    if (port >= 0 && port != defaultPort(url.scheme()))
        hostAndPort += QLatin1Char(':') + QString::number(port);

    QString label = QStringLiteral("srv#") + fnv1a32Hex(hostAndPort);
    if (!url.path().isEmpty())
        label += QLatin1Char('/') + lastPathSegment(url);
    return label;
}

// FNV-1a over UTF-16 code units rather than bytes, so non-ASCII text hashes differently from a
// byte-wise version. The arithmetic relies on quint32 wrapping at 32 bits. "a" gives "e40c292c";
// shorter values are padded with zeros to 8 digits.
QString fnv1a32Hex(const QString& text)
{
    quint32 hash = 2166136261u;
    for (const QChar unit : text) {
        hash ^= unit.unicode();
        hash *= 16777619u;
    }
    return QStringLiteral("%1").arg(hash, 8, 16, QLatin1Char('0'));
}

QString composeStatusLine(const QString& decode, const QString& engine, bool live, const QString& output,
                          const QString& size, const QString& state)
{
    // Display order, which differs from the parameter order. Empty parts are skipped without
    // leaving a separator: engine "mpv", decode "hw", live and state "playing" give "mpv - hw -
    // live - playing".
    const QString parts[] = {engine, output, decode, live ? QStringLiteral("live") : QStringLiteral("vod"),
                             size,   state};
    QStringList kept;
    for (const QString& part : parts) {
        if (!part.isEmpty())
            kept.append(part);
    }
    return kept.join(QStringLiteral(" - "));
}
