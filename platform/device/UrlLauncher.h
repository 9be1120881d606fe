#pragma once

#include <QUrl>

#include <qcoro/qcorotask.h>

// The URL launcher plug-in: opens a web address in the user's browser.
class UrlLauncher {
public:
    // False when the address was not opened; only http and https addresses are.
    static QCoro::Task<bool> launch(const QUrl& url);
};
