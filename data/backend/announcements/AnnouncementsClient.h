#pragma once

#include "data/backend/announcements/Announcement.h"

#include "platform/registry/LifecycleObject.h"

#include <QList>

#include <qcoro/qcorotask.h>

class BackendClient;

// Reads the backend's announcements, pinned first, then newest.
class AnnouncementsClient : public LifecycleObject {
    Q_OBJECT
public:
    explicit AnnouncementsClient(BackendClient& backend, QObject* parent = nullptr);

    // A status of 400 or more, or a body without a list, gives an empty list; a failed request or
    // an element that is not an object throws.
    QCoro::Task<QList<Announcement>> fetch();

    static QList<Announcement> readList(const JsonValue& body);

private:
    BackendClient& m_backend;
};
