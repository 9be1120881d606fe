/*
 * Offers the announcement state as Qt properties and the work on it as coroutines. The inline
 * getters read members only, while unreadCount and nextPopup also read the local store. The client
 * and the store are held by reference, so both must outlive the service.
 */
#pragma once

#include "data/backend/announcements/Announcement.h"

#include "platform/registry/LifecycleObject.h"

#include <QList>

#include <qcoro/qcorotask.h>

#include <optional>

class AnnouncementsClient;
class LocalStore;

// The current announcements with their stored copy, the last-seen id behind the unread count, and
// the popup rules (once, twice, once per UTC day).
class AnnouncementsService : public LifecycleObject {
    Q_OBJECT
    Q_PROPERTY(bool loading READ loading NOTIFY loadingChanged)
    Q_PROPERTY(QString error READ errorText NOTIFY errorChanged)
    Q_PROPERTY(int revision READ revision NOTIFY revisionChanged)
    Q_PROPERTY(int unreadCount READ unreadCount NOTIFY revisionChanged)
public:
    // The error property holds this same text after a failed load, whatever the cause; the cause
    // itself goes to the log.
    static constexpr const char* kLoadError = "announcements.load_error";
    // 24 * 60 * 60 * 1000 milliseconds.
    static constexpr qint64 kDayMs = 86'400'000;

    AnnouncementsService(AnnouncementsClient& client, LocalStore& store, QObject* parent = nullptr);

    const QList<Announcement>& items() const { return m_items; }
    bool loading() const { return m_loading; }
    const std::optional<QString>& error() const { return m_error; }
    QString errorText() const { return m_error.value_or(QString()); }
    int revision() const { return m_revision; }
    bool loaded() const { return m_loaded; }
    int unreadCount() const;

    // Never throws.
    QCoro::Task<> load();
    QCoro::Task<> loadOnce();
    QCoro::Task<> markAllRead();
    std::optional<Announcement> nextPopup() const;
    QCoro::Task<> markPopupShown(Announcement announcement);

Q_SIGNALS:
    void itemsChanged();
    void loadingChanged();
    void errorChanged();
    void revisionChanged();

protected:
    void onInit() override;

private:
    QCoro::Task<> replaceItems(QList<Announcement> items);
    void setLoading(bool loading);
    void setError(std::optional<QString> error);
    void bumpRevision();
    qint64 today() const;

    AnnouncementsClient& m_client;
    LocalStore& m_store;
    QList<Announcement> m_items;
    bool m_loading = false;
    std::optional<QString> m_error;
    // Rises after a list replacement and after markAllRead moves the last-seen id, since either
    // can alter unreadCount.
    int m_revision = 0;
    // Set by the first completed replacement and not cleared afterwards; loadOnce returns at once
    // while it is true.
    bool m_loaded = false;
};
