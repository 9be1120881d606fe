#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <QUrl>

using HttpHeaders = QList<QPair<QByteArray, QByteArray>>;

// One answer of a server: status, headers in the order received, and the body as bytes.
struct HttpResponse {
    QUrl url; // after redirects
    int status = 0;
    HttpHeaders headers;
    QByteArray body;
    // The body was not read because the caller declined it after seeing the headers.
    bool bodySkipped = false;

    // The first header of that name (case-insensitive); empty when there is none.
    QByteArray header(QByteArrayView name) const;
    // The media type of Content-Type, lower-cased and without parameters ("application/json").
    QString contentType() const;
    // "application/json", "text/json" or any type ending in "+json".
    bool isJson() const;
    // The body as UTF-8 with malformed sequences replaced.
    QString text() const { return QString::fromUtf8(body); }
};
