/*
 * Turns a server code of digits into a list of web addresses by asking the backend.
 * fetchServerPool checks the code and sends the request, then readServerPool unwraps the answer,
 * deciphers it when needed and filters the addresses. An error status or an answer of the wrong
 * shape gives an empty list, while a payload that cannot be read throws, so callers have to handle
 * both.
 */
#include "data/session/ServerPoolClient.h"

#include "data/backend/BackendClient.h"
#include "data/backend/RemoteConfig.h"
#include "platform/json/JsonError.h"

#include <QUrl>

#include <stdexcept>

namespace {
// The payload: enciphered when it carries both "ct" and "iv".
JsonValue payloadOf(const JsonValue& data, const ConfigCipher& cipher)
{
    const JsonValue& cipherText = data["ct"];
    const JsonValue& iv = data["iv"];
    if (cipherText.isAbsentOrNull() || iv.isAbsentOrNull())
        return data;
    if (!cipherText.isString() || !iv.isString())
        throw JsonTypeError("the enciphered server list is not made of texts");
    const JsonValue plain = JsonValue::parse(cipher.decrypt(cipherText.toString(), iv.toString()).toUtf8());
    // Deciphered JSON that is not an object is replaced by an empty one, so no "urls" are found in
    // it.
    return plain.isObject() ? plain : JsonValue(JsonObject());
}
} // namespace

ServerPoolClient::ServerPoolClient(BackendClient& backend, ConfigCipher cipher)
    : m_backend(backend), m_cipher(std::move(cipher))
{
}

bool ServerPoolClient::isServerCode(const QString& code)
{
    // Emptiness is tested on its own because all_of accepts an empty text. "0042" passes; "12a"
    // and digits of other scripts do not.
    return !code.isEmpty() &&
           std::all_of(code.cbegin(), code.cend(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

QCoro::Task<QStringList> ServerPoolClient::fetchServerPool(QString code)
{
    if (!isServerCode(code))
        throw std::invalid_argument("a server code is made of digits only");
    const QString segment = QString::fromLatin1(QUrl::toPercentEncoding(code));
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("platform"), QString::fromLatin1(kPlatform));
    const BackendResponse response = co_await m_backend.get(QStringLiteral("/server-pool/") + segment, query);
    co_return readServerPool(response);
}

QStringList ServerPoolClient::readServerPool(const BackendResponse& response) const
{
    if (response.status >= 400 || !response.body.isObject() || !response.data().isObject())
        return {};
    const JsonValue payload = payloadOf(response.data(), m_cipher);
    const JsonValue& urls = payload["urls"];
    QStringList servers;
    for (const JsonValue& entry : urls.array()) {
        // One entry that is not text fails the whole list, whereas a blank or non-web address is
        // merely left out.
        if (!entry.isString())
            throw JsonTypeError("a server address is not a text");
        const QString address = entry.toString().trimmed();
        // A pool may only send the player to web servers.
        if (!address.isEmpty() && isWebAddress(address))
            servers.append(address);
    }
    return servers;
}
