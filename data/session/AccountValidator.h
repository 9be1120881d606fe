#pragma once

#include "data/session/SignInError.h"
#include "data/session/SourceCheck.h"

#include "data/StreamCredentials.h"
#include "platform/json/JsonObject.h"
#include "platform/registry/LifecycleObject.h"

#include <qcoro/qcorotask.h>

class HttpError;

// Checks a source before anything of it is stored: a provider account through its account request,
// a playlist by downloading and reading it. Holds no state and never throws: every outcome is an
// error code or none.
class AccountValidator : public LifecycleObject {
    Q_OBJECT
public:
    using LifecycleObject::LifecycleObject;

    // A fresh provider client for these credentials, not the signed-in account's.
    QCoro::Task<SignInError> checkXtreamAccount(StreamCredentials credentials);
    QCoro::Task<SignInError> checkM3uPlaylist(QString playlistUrl);
    // The same check, handing back the playlist when it passed.
    QCoro::Task<SourceCheck> readM3uPlaylist(QString playlistUrl);

    // The verdict on an account answer: user_info must be an object, auth the number 1 or the
    // text "1", and status, when there is one, a text that reads "active" in any case.
    static SignInError readAccountAnswer(const JsonObject& answer);
    // An unreadable body is the answer's fault; every other failure is the exchange's.
    static QString codeOf(const HttpError& error);
};
