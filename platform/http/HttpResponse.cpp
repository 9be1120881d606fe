/*
 * Searches the headers in order and derives the media type and the JSON test from that one lookup,
 * so a response without Content-Type has an empty type and is not JSON.
 */
#include "platform/http/HttpResponse.h"

QByteArray HttpResponse::header(QByteArrayView name) const
{
    for (const auto& [key, value] : headers) {
        if (QByteArrayView(key).compare(name, Qt::CaseInsensitive) == 0)
            return value;
    }
    return {};
}

QString HttpResponse::contentType() const
{
    // "Text/JSON ; charset=utf-8" is cut to "Text/JSON ", then trimmed and lower-cased to
    // "text/json".
    QByteArray type = header("Content-Type");
    const qsizetype semicolon = type.indexOf(';');
    if (semicolon >= 0)
        type.truncate(semicolon);
    return QString::fromLatin1(type.trimmed()).toLower();
}

bool HttpResponse::isJson() const
{
    const QString type = contentType();
    return type == QLatin1String("application/json") || type == QLatin1String("text/json") ||
           type.endsWith(QLatin1String("+json"));
}
