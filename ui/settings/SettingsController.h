#pragma once

#include "platform/registry/Controller.h"

#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

class FeedbackClient;
class LibraryService;
class PreferencesService;
class SessionService;
class VodCatalogService;

// The settings page's controller, shared with the feedback form: runs the tiles' actions (update
// now, sign-out, the choice and confirmation dialogs, backend pages) and sends feedback. Every
// action a view starts ends at this boundary: a failure is logged, the busy flags end and the page
// stays usable.
class SettingsController : public Controller {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the settings routes")
    Q_PROPERTY(bool updating READ updating NOTIFY updatingChanged)
    Q_PROPERTY(bool sendingFeedback READ sendingFeedback NOTIFY sendingFeedbackChanged)
    Q_PROPERTY(QVariantList tiles READ tiles CONSTANT)
public:
    explicit SettingsController(QObject* parent = nullptr);
    ~SettingsController() override;

    SessionService* sessions() const { return m_sessions; }
    PreferencesService* preferences() const { return m_preferences; }
    LibraryService* library() const { return m_library; }
    VodCatalogService* vodCatalog() const { return m_vodCatalog; }
    // Made on first use; shared so a send outlives a controller closed meanwhile.
    std::shared_ptr<FeedbackClient> feedbackClient();

    bool updating() const { return m_updating; }
    bool sendingFeedback() const { return m_sendingFeedback; }
    QVariantList tiles() const;

    // Three tiles to a row in a grid body this wide.
    Q_INVOKABLE double tileWidth(double bodyWidth) const;
    // Runs the action of the grid's tile at this index.
    Q_INVOKABLE void activateTile(int index);

    QCoro::Task<> updateNow();
    QCoro::Task<> setAutoUpdateDays(int days);
    // None when sent, else the feedback client's code ("error", "network").
    QCoro::Task<std::optional<QString>> sendFeedback(QString message, QString name, QString phone,
                                                     QString subject);
    QCoro::Task<> editActivePlaylist();
    QCoro::Task<> openParental();
    // Removes the current playlist; on to the home page when another one is left, else to sign-in.
    // Presses after the first are ignored while it runs and once it has moved on.
    QCoro::Task<> logout();
    QCoro::Task<> openBackendPage(QString path);

    // Starts work of the page without waiting for it; its failure is logged under the tag.
    void runAtBoundary(QCoro::Task<> task, QString tag);

Q_SIGNALS:
    void updatingChanged();
    void sendingFeedbackChanged();

private:
    void setUpdating(bool value);
    void setSendingFeedback(bool value);
    QCoro::Task<> runUpdate();

    SessionService* m_sessions;
    PreferencesService* m_preferences;
    LibraryService* m_library;
    VodCatalogService* m_vodCatalog;
    std::shared_ptr<FeedbackClient> m_feedbackClient;
    bool m_updating = false;
    bool m_sendingFeedback = false;
    bool m_loggingOut = false;
};
