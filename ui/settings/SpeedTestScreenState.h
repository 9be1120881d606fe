#pragma once

#include <QObject>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

// The speed-test page's state: the backend's speed-test address, fixed when the page opens.
class SpeedTestScreenState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString url READ urlText CONSTANT)
public:
    explicit SpeedTestScreenState(QObject* parent = nullptr);

    const QUrl& url() const { return m_url; }
    QString urlText() const { return m_url.toString(); }

    // Opens the page in the browser; an address that is not a web address is "page unavailable".
    Q_INVOKABLE void openInBrowser();

private:
    QUrl m_url;
};
