#pragma once

#include "ui/shell/RouteTarget.h"
#include "ui/shell/SplashController.h"

#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

#include <qcoro/qcorotask.h>

#include <chrono>

class Navigator;

// The splash page's side of the start: shown at least two seconds, it leaves as soon as that time
// is up and the controller knows the target, with exactly one navigation that replaces the whole
// stack. The first move to the home page fades it in directly, outside the back-press guard.
class SplashScreenState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(SplashController* controller READ controller WRITE setController NOTIFY controllerChanged)
public:
    static constexpr std::chrono::seconds kMinimumShown{2};

    explicit SplashScreenState(QObject* parent = nullptr);
    ~SplashScreenState() override;

    SplashController* controller() const;
    void setController(SplashController* controller);

    bool isFinished() const { return m_finished; }
    bool hasNavigated() const { return m_navigated; }

    // Starts the minimum time; the page calls it once it is built.
    Q_INVOKABLE void initState();
    void finish();
    void navigateToTarget();
    void dispose();

    // Replaces every route with the target; "/home" as the direct page of the home screen.
    static void navigate(Navigator& navigator, const RouteTarget& target);

Q_SIGNALS:
    void controllerChanged();

private:
    static QCoro::Task<> finishAfterMinimum(QPointer<SplashScreenState> state);

    QPointer<SplashController> m_controller;
    QMetaObject::Connection m_listener;
    bool m_started = false;
    bool m_disposed = false;
    bool m_finished = false;
    bool m_navigated = false;
};
