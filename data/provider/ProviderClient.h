#pragma once

#include "data/StreamCredentials.h"

#include "platform/http/HttpCancelToken.h"
#include "platform/http/HttpClient.h"
#include "platform/json/JsonObject.h"
#include "platform/json/JsonValue.h"

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

#include <qcoro/qcorotask.h>

#include <optional>

using ProviderQuery = QList<QPair<QString, QString>>;

// The one speaker of a provider's player_api.php interface and the one builder of its stream
// addresses, for one account. Never retries. Requests copy what they need before they first wait,
// so a client may be dropped while its requests run.
class ProviderClient {
public:
    explicit ProviderClient(StreamCredentials credentials, HttpClientOptions options = defaultHttpOptions());

    const StreamCredentials& credentials() const { return m_credentials; }
    // The server address with "/" appended unless it ends with one.
    QString baseUrl() const;
    // The player_api.php address of one request: username, password, action (left out when empty),
    // then extra (a later name replaces an earlier one in its place); values encoded as query
    // components.
    QUrl requestUrl(const QString& action, const ProviderQuery& extra = {}) const;

    // The body decoded by its content type: JSON when labelled so (an empty body gives null), else
    // the text as a JSON string value.
    QCoro::Task<JsonValue> request(QString action, ProviderQuery extra = {},
                                   std::optional<HttpCancelToken> cancel = std::nullopt) const;
    QCoro::Task<QByteArray> requestBytes(QString action) const;
    QCoro::Task<JsonArray> requestList(QString action) const;

    QCoro::Task<QByteArray> getLiveStreams() const;
    QCoro::Task<JsonArray> getLiveCategories() const;
    QCoro::Task<QByteArray> getVodStreams() const;
    QCoro::Task<JsonArray> getVodCategories() const;
    QCoro::Task<QByteArray> getSeries() const;
    QCoro::Task<JsonArray> getSeriesCategories() const;
    // Objects in document order; a body that is neither an object nor empty throws JsonTypeError.
    QCoro::Task<JsonObject> getVodInfo(qint64 movieId) const;
    QCoro::Task<JsonObject> getSeriesInfo(qint64 seriesId) const;
    QCoro::Task<JsonObject> getAccountInfo() const;
    QCoro::Task<JsonArray> getShortEpg(qint64 streamId,
                                       std::optional<HttpCancelToken> cancel = std::nullopt) const;

    QString liveStreamUrl(qint64 streamId) const;
    // An extension other than 1 to 10 letters or digits is replaced by "mp4".
    QString movieUrl(qint64 streamId, const QString& extension) const;
    QString seriesEpisodeUrl(qint64 episodeId, const QString& extension) const;

    static HttpClientOptions defaultHttpOptions();

private:
    QCoro::Task<JsonObject> requestObject(QString action, ProviderQuery extra) const;

    StreamCredentials m_credentials;
    HttpClient m_http;
};

// EPG titles arrive base64-encoded (standard or URL-safe alphabet, padding optional, percent-escaped
// "+", "/" and "="). Gives the decoded UTF-8 text trimmed, or the given text unchanged when it is
// empty or does not decode.
QString decodeEpgText(const QString& text);

// A container extension that is safe to put into a stream address: 1 to 10 ASCII letters or digits.
bool isUsableContainerExtension(const QString& extension);
