#pragma once

#include "ui/settings/PlaylistListModel.h"

#include "data/session/Profile.h"
#include "data/session/SignInError.h"
#include "platform/registry/Controller.h"

#include <QtQml/qqmlregistration.h>

#include <qcoro/qcorotask.h>

#include <optional>

class ParentalService;
class SessionService;

// The saved playlists and their editor: lists them, switches the active one, adds, re-checks and
// removes them through the session service, and shows the progress through a server code.
class PlaylistsController : public Controller {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the playlist routes")
    Q_PROPERTY(PlaylistListModel* profiles READ profileModel CONSTANT)
    Q_PROPERTY(QString activeId READ activeIdText NOTIFY activeIdChanged)
    Q_PROPERTY(bool busy READ busy NOTIFY busyChanged)
    Q_PROPERTY(int poolAttempt READ poolAttempt NOTIFY poolProgressChanged)
    Q_PROPERTY(int poolTotal READ poolTotal NOTIFY poolProgressChanged)
public:
    explicit PlaylistsController(QObject* parent = nullptr);

    PlaylistListModel* profileModel() { return &m_profiles; }
    const QList<Profile>& profiles() const { return m_profiles.profiles(); }
    const std::optional<QString>& activeId() const { return m_activeId; }
    QString activeIdText() const { return m_activeId.value_or(QString()); }
    bool busy() const { return m_busy; }
    int poolAttempt() const { return m_poolAttempt; }
    int poolTotal() const { return m_poolTotal; }

    QCoro::Task<> reload();
    void setPoolProgress(int attempt, int total);
    // Checks and stores the playlist (a new one when existing is none); none when it passed.
    // Failures other than a check's error code reach the caller, with busy cleared.
    QCoro::Task<SignInError> savePlaylist(std::optional<Profile> existing, QString name, QString pass,
                                          SourceType type, QString url, QString user);
    QCoro::Task<> selectPlaylist(Profile profile);
    QCoro::Task<> deletePlaylist(Profile profile);

    // The list's side, by row.
    Q_INVOKABLE void select(int row);
    Q_INVOKABLE void edit(int row);
    Q_INVOKABLE void add();
    Q_INVOKABLE void confirmDelete(int row);

Q_SIGNALS:
    void activeIdChanged();
    void busyChanged();
    void poolProgressChanged();

protected:
    void onInit() override;

private:
    SessionService& sessionOrThrow() const;
    QCoro::Task<SignInError> runSave(const std::optional<Profile>& existing, const QString& name,
                                     const QString& pass, SourceType type, const QString& url,
                                     const QString& user);
    QCoro::Task<> confirmDeletePlaylist(Profile profile);
    void reportListFailure();
    void setBusy(bool busy);

    SessionService* m_session;
    ParentalService* m_parental;
    PlaylistListModel m_profiles;
    std::optional<QString> m_activeId;
    bool m_busy = false;
    int m_poolAttempt = 0;
    int m_poolTotal = 0;
};
