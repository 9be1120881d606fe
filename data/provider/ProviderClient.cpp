/*
 * Queries a provider's player_api.php and builds the addresses of its streams. The get methods
 * name an action, and requestUrl adds the credentials to it. Answers come back in three forms: raw
 * bytes for the stream and series lists, an array for categories and the short guide, an object
 * for details and the account. A wrong shape gives an empty array in the second form but throws
 * JsonTypeError in the third. Stream addresses are put together without a request, and
 * decodeEpgText works on its own, without the client.
 */
#include "data/provider/ProviderClient.h"

#include "platform/json/JsonError.h"
#include "platform/json/Utf8Text.h"

#include <QStringDecoder>

namespace {
QString encodeQueryValue(const QString& value)
{
    // Everything but the unreserved characters is escaped, so "+", "&", "=", "#" and "%" arrive as sent.
    return QString::fromLatin1(QUrl::toPercentEncoding(value));
}

// Any other answer, such as an error object, becomes an empty array, so callers cannot tell it
// from a provider without entries.
JsonArray arrayOrEmpty(const JsonValue& value)
{
    return value.isArray() ? value.array() : JsonArray();
}

// Relies on baseUrl ending in a slash: kind movie, id 42 and extension mkv append
// movie/user/pass/42.mkv.
QString joinStreamUrl(const ProviderClient& client, const char* kind, qint64 id, const QString& extension)
{
    const StreamCredentials& credentials = client.credentials();
    return client.baseUrl() + QLatin1String(kind) + QLatin1Char('/') + credentials.user + QLatin1Char('/') +
           credentials.pass + QLatin1Char('/') + QString::number(id) + QLatin1Char('.') + extension;
}

QString safeExtension(const QString& extension)
{
    return isUsableContainerExtension(extension) ? extension : QStringLiteral("mp4");
}

// Standard base64 from what providers send; empty when the text is not base64.
QByteArray normalisedBase64(const QString& text)
{
    QByteArray data = text.toLatin1();
    // toLatin1 replaces what it cannot hold, so text that does not survive the round trip cannot
    // be base64.
    if (QString::fromLatin1(data) != text)
        return {};
    // Percent-escaped and URL-safe forms are brought to the standard alphabet first: "SGk%3D"
    // becomes "SGk=".
    data.replace("%2B", "+").replace("%2b", "+").replace("%2F", "/").replace("%2f", "/");
    data.replace("%3D", "=").replace("%3d", "=");
    data.replace('-', '+').replace('_', '/');
    qsizetype end = data.size();
    while (end > 0 && data[end - 1] == '=')
        --end;
    if (data.size() - end > 2)
        return {};
    for (qsizetype i = 0; i < end; ++i) {
        const char c = data[i];
        const bool valid =
            (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' || c == '/';
        if (!valid)
            return {};
    }
    // A single character beyond a multiple of four carries 6 bits, less than a byte, so it cannot
    // end valid base64.
    if (end % 4 == 1)
        return {};
    data.truncate(end);
    // Missing padding is made up: "SGk" grows to "SGk=", which decodes to "Hi".
    while (data.size() % 4 != 0)
        data.append('=');
    return data;
}
} // namespace

ProviderClient::ProviderClient(StreamCredentials credentials, HttpClientOptions options)
    : m_credentials(std::move(credentials)), m_http(std::move(options))
{
}

HttpClientOptions ProviderClient::defaultHttpOptions()
{
    HttpClientOptions options;
    options.connectTimeout = std::chrono::seconds(15);
    options.receiveTimeout = std::chrono::seconds(90);
    return options;
}

QString ProviderClient::baseUrl() const
{
    const QString& server = m_credentials.serverUrl;
    return server.endsWith(QLatin1Char('/')) ? server : server + QLatin1Char('/');
}

QUrl ProviderClient::requestUrl(const QString& action, const ProviderQuery& extra) const
{
    ProviderQuery query{{QStringLiteral("username"), m_credentials.user},
                        {QStringLiteral("password"), m_credentials.pass}};
    // getAccountInfo passes an empty action, and the parameter is then left out.
    if (!action.isEmpty())
        query.append({QStringLiteral("action"), action});
    for (const auto& entry : extra) {
        // A name occurs once in the query: an extra entry whose name is already there replaces the
        // value, and of two extras with the same name the last counts.
        auto existing =
            std::find_if(query.begin(), query.end(), [&](const auto& e) { return e.first == entry.first; });
        if (existing != query.end())
            existing->second = entry.second;
        else
            query.append(entry);
    }
    QStringList parts;
    for (const auto& [name, value] : query)
        parts.append(encodeQueryValue(name) + QLatin1Char('=') + encodeQueryValue(value));
    QUrl url(baseUrl() + QLatin1String("player_api.php"));
    // The parts are already percent-encoded ("a&b" has become "a%26b"), so strict mode takes them
    // as they stand.
    url.setQuery(parts.join(QLatin1Char('&')), QUrl::StrictMode);
    return url;
}

QCoro::Task<JsonValue> ProviderClient::request(QString action, ProviderQuery extra,
                                               std::optional<HttpCancelToken> cancel) const
{
    HttpRequest request;
    request.url = requestUrl(action, extra);
    request.cancel = std::move(cancel);
    auto task = m_http.fetch(std::move(request), HttpBodyType::automatic);
    co_return co_await task;
}

// Gives the body unparsed; whether it is JSON at all is for the caller to find out.
QCoro::Task<QByteArray> ProviderClient::requestBytes(QString action) const
{
    HttpRequest request;
    request.url = requestUrl(action);
    request.bulk = true;
    auto task = m_http.send(std::move(request));
    HttpResponse response = co_await task;
    co_return std::move(response.body);
}

QCoro::Task<JsonArray> ProviderClient::requestList(QString action) const
{
    auto task = request(std::move(action));
    const JsonValue body = co_await task;
    co_return arrayOrEmpty(body);
}

// An array, a number or a non-empty text throws here, where requestList would give an empty result
// for a wrong shape.
QCoro::Task<JsonObject> ProviderClient::requestObject(QString action, ProviderQuery extra) const
{
    auto task = request(std::move(action), std::move(extra));
    const JsonValue body = co_await task;
    if (body.isObject())
        co_return body.object();
    // An empty answer counts as an empty object, whatever its content type.
    if (body.isAbsentOrNull() || (body.isString() && body.utf8().isEmpty()))
        co_return JsonObject();
    throw JsonTypeError("the provider's answer is not a JSON object");
}

QCoro::Task<QByteArray> ProviderClient::getLiveStreams() const
{
    return requestBytes(QStringLiteral("get_live_streams"));
}

QCoro::Task<JsonArray> ProviderClient::getLiveCategories() const
{
    return requestList(QStringLiteral("get_live_categories"));
}

QCoro::Task<QByteArray> ProviderClient::getVodStreams() const
{
    return requestBytes(QStringLiteral("get_vod_streams"));
}

QCoro::Task<JsonArray> ProviderClient::getVodCategories() const
{
    return requestList(QStringLiteral("get_vod_categories"));
}

QCoro::Task<QByteArray> ProviderClient::getSeries() const
{
    return requestBytes(QStringLiteral("get_series"));
}

QCoro::Task<JsonArray> ProviderClient::getSeriesCategories() const
{
    return requestList(QStringLiteral("get_series_categories"));
}

QCoro::Task<JsonObject> ProviderClient::getVodInfo(qint64 movieId) const
{
    return requestObject(QStringLiteral("get_vod_info"), {{QStringLiteral("vod_id"), QString::number(movieId)}});
}

QCoro::Task<JsonObject> ProviderClient::getSeriesInfo(qint64 seriesId) const
{
    return requestObject(QStringLiteral("get_series_info"),
                         {{QStringLiteral("series_id"), QString::number(seriesId)}});
}

QCoro::Task<JsonObject> ProviderClient::getAccountInfo() const
{
    return requestObject(QString(), {});
}

QCoro::Task<JsonArray> ProviderClient::getShortEpg(qint64 streamId, std::optional<HttpCancelToken> cancel) const
{
    const JsonValue body =
        co_await request(QStringLiteral("get_short_epg"),
                         {{QStringLiteral("stream_id"), QString::number(streamId)}}, std::move(cancel));
    // The listings may come inside an object or as a bare array; any other shape gives an empty
    // array.
    if (body.isObject() && body["epg_listings"].isArray())
        co_return body["epg_listings"].array();
    co_return arrayOrEmpty(body);
}

QString ProviderClient::liveStreamUrl(qint64 streamId) const
{
    // Live addresses take the fixed extension of an HLS playlist, so there is none to check.
    return joinStreamUrl(*this, "live", streamId, QStringLiteral("m3u8"));
}

QString ProviderClient::movieUrl(qint64 streamId, const QString& extension) const
{
    return joinStreamUrl(*this, "movie", streamId, safeExtension(extension));
}

QString ProviderClient::seriesEpisodeUrl(qint64 episodeId, const QString& extension) const
{
    return joinStreamUrl(*this, "series", episodeId, safeExtension(extension));
}

// The extension ends up in the path of an address, so only 1 to 10 ASCII letters or digits pass:
// "mp4" does, "tar.gz" fails on the dot.
bool isUsableContainerExtension(const QString& extension)
{
    if (extension.isEmpty() || extension.size() > 10)
        return false;
    return std::all_of(extension.begin(), extension.end(),
                       [](QChar c) { return c.unicode() < 128 && (c.isLetterOrNumber()); });
}

// Returns the input unchanged unless every step of the decoding succeeds, so plain text passes
// through.
QString decodeEpgText(const QString& text)
{
    if (text.isEmpty())
        return text;
    const QByteArray base64 = normalisedBase64(text);
    if (base64.isEmpty())
        return text;
    const auto decoded = QByteArray::fromBase64Encoding(base64, QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded)
        return text;
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString result = utf8(*decoded);
    // Plain words can look like base64: "News" decodes to the bytes 35 EC 2C, which are not valid
    // UTF-8, so the text stays "News".
    if (utf8.hasError())
        return text;
    return Utf8Text::trimmed(result);
}
