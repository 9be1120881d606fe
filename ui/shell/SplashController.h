#pragma once

#include "ui/shell/RouteTarget.h"

#include "platform/registry/Controller.h"

#include <QtQml/qqmlregistration.h>

#include <qcoro/qcorotask.h>

#include <optional>

class SessionService;

// Decides where the application starts while the splash shows: the forced-update page, the home
// page for a restored session, else the sign-in page. Created with the splash route.
class SplashController : public Controller {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the splash route")
public:
    explicit SplashController(QObject* parent = nullptr);

    // None until the start route is known.
    const std::optional<RouteTarget>& target() const { return m_target; }
    void setTarget(RouteTarget target);

    // Sets the target once; any failure on the way leads to the sign-in page with its (redacted) text.
    QCoro::Task<> resolveStartRoute();

Q_SIGNALS:
    void targetChanged();

protected:
    void onReady() override;

private:
    SessionService* m_session;
    std::optional<RouteTarget> m_target;
};
