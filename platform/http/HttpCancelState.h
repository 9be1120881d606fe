#pragma once

#include <QObject>

// The shared state behind copies of one HttpCancelToken.
class HttpCancelState : public QObject {
    Q_OBJECT
public:
    bool cancelled = false;

Q_SIGNALS:
    void cancelRequested();
};
