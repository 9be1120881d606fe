#pragma once

#include "data/session/Profile.h"
#include "ui/settings/PlaylistsController.h"

#include <QObject>
#include <QPointer>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <qcoro/qcorotask.h>

#include <optional>

// The playlist form: prefilled from the profile being edited (none: a new playlist), checked with
// the sign-in page's rules, saved through the list's controller. A playlist that came from a
// server code keeps its address hidden and unchanged. The typed password is never logged and is
// dropped with the page.
class PlaylistEditScreenState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(PlaylistsController* controller READ controller WRITE setController NOTIFY controllerChanged)
    // The route argument: a profile to edit, anything else a new playlist.
    Q_PROPERTY(QVariant argument READ argument WRITE setArgument NOTIFY argumentChanged)
    Q_PROPERTY(bool editing READ editing NOTIFY argumentChanged)
    Q_PROPERTY(bool poolCodeProfile READ isPoolCodeProfile NOTIFY argumentChanged)
    Q_PROPERTY(QString name READ name WRITE setName NOTIFY nameChanged)
    Q_PROPERTY(QString url READ url WRITE setUrl NOTIFY urlChanged)
    Q_PROPERTY(QString user READ user WRITE setUser NOTIFY userChanged)
    Q_PROPERTY(QString pass READ pass WRITE setPass NOTIFY passChanged)
    // "xtream" or "m3u".
    Q_PROPERTY(QString sourceType READ sourceTypeText WRITE setSourceTypeText NOTIFY sourceTypeChanged)
    Q_PROPERTY(QString errorKey READ errorKeyText NOTIFY errorKeyChanged)
public:
    static constexpr const char* kFillAll = "login.fill_all";

    explicit PlaylistEditScreenState(QObject* parent = nullptr);
    ~PlaylistEditScreenState() override;

    PlaylistsController* controller() const { return m_controller; }
    void setController(PlaylistsController* controller);
    QVariant argument() const { return m_argument; }
    void setArgument(const QVariant& argument);
    const std::optional<Profile>& editedProfile() const { return m_edited; }
    bool editing() const { return m_edited.has_value(); }
    bool isPoolCodeProfile() const { return m_edited && m_edited->fromMagicCode; }

    const QString& name() const { return m_name; }
    void setName(const QString& text);
    const QString& url() const { return m_url; }
    void setUrl(const QString& text);
    const QString& user() const { return m_user; }
    void setUser(const QString& text);
    const QString& pass() const { return m_pass; }
    void setPass(const QString& text);
    SourceType sourceType() const { return m_sourceType; }
    void setSourceType(SourceType type);
    QString sourceTypeText() const { return sourceTypeName(m_sourceType); }
    void setSourceTypeText(const QString& text) { setSourceType(parseSourceType(text)); }
    const std::optional<QString>& errorKey() const { return m_errorKey; }
    QString errorKeyText() const { return m_errorKey.value_or(QString()); }

    QCoro::Task<> submit();
    Q_INVOKABLE void startSubmit();

Q_SIGNALS:
    void controllerChanged();
    void argumentChanged();
    void nameChanged();
    void urlChanged();
    void userChanged();
    void passChanged();
    void sourceTypeChanged();
    void errorKeyChanged();

private:
    // The address to save, or none when the form is not complete (the error is then set).
    std::optional<QString> checkedAddress();
    void setText(QString& field, const QString& text, void (PlaylistEditScreenState::*changed)());
    void setErrorKey(std::optional<QString> key);

    QPointer<PlaylistsController> m_controller;
    QVariant m_argument;
    std::optional<Profile> m_edited;
    QString m_name;
    QString m_url;
    QString m_user;
    QString m_pass;
    SourceType m_sourceType = SourceType::xtream;
    std::optional<QString> m_errorKey;
};
