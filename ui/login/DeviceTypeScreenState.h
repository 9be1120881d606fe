#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

#include <qcoro/qcorotask.h>

class PreferencesService;

// The device set-up page's state: TV-like or phone-like, starting from the stored device type, and
// the one continue that stores the choice as confirmed and opens the home page.
class DeviceTypeScreenState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool tvSelected READ tvSelected WRITE setTvSelected NOTIFY tvSelectedChanged)
    Q_PROPERTY(bool continuing READ continuing NOTIFY continuingChanged)
public:
    // From this width on the two cards stand side by side.
    static constexpr qreal kSideBySideWidth = 560;

    explicit DeviceTypeScreenState(QObject* parent = nullptr);

    bool tvSelected() const { return m_tvSelected; }
    void setTvSelected(bool selected);
    bool continuing() const { return m_continuing; }

    // Once only; later calls (a second press, a back request) do nothing.
    QCoro::Task<> continueSetup();
    Q_INVOKABLE void startContinue();

    Q_INVOKABLE static bool sideBySide(qreal availableWidth);

Q_SIGNALS:
    void tvSelectedChanged();
    void continuingChanged();

private:
    PreferencesService* m_preferences;
    bool m_tvSelected = true;
    bool m_continuing = false;
};
