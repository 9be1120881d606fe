#pragma once

#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

#include <optional>

// The root of every routed page (AppPage): takes the back request (Escape, the remote's Back) so the
// page never leaves by itself. Off the root page back pops a page, or opens the home page alone;
// on the root page a first press shows a notice and a second one within 2 s closes the application.
// A page that opens with nothing focused focuses its first control in reading order, and so does a
// page whose focused control went away (hidden or destroyed) with nothing taking its place.
class BackPressGuard : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool guarded MEMBER m_guarded NOTIFY guardedChanged)
    Q_PROPERTY(bool isRoot MEMBER m_isRoot NOTIFY isRootChanged)
    // True once the page is on its way out; later requests are ignored.
    Q_PROPERTY(bool removed MEMBER m_removed NOTIFY removedChanged)
    // Reading order runs from the right; the page binds it to its layout mirroring.
    Q_PROPERTY(bool mirrored MEMBER m_mirrored NOTIFY mirroredChanged)
    // True while the page is still filling (its catalogue being read): its opening focus waits for
    // the controls it is meant for instead of falling on the first one already there.
    Q_PROPERTY(
        bool openingFocusHeld READ openingFocusHeld WRITE setOpeningFocusHeld NOTIFY openingFocusHeldChanged)
    // Marks the page for the focus kit.
    Q_PROPERTY(bool focusPage READ isFocusPage CONSTANT)
public:
    static constexpr qint64 kExitWindowMs = 2000;
    static constexpr int kNoticeMs = 2000;

    explicit BackPressGuard(QQuickItem* parent = nullptr);
    ~BackPressGuard() override;

    Q_INVOKABLE void onBack();
    void focusFirstControl();
    bool isFocusPage() const { return true; }
    bool openingFocusHeld() const { return m_openingFocusHeld; }
    void setOpeningFocusHeld(bool held);
    // The page on top: the last one shown in the window that is not on its way out.
    static BackPressGuard* currentIn(QQuickWindow* window);

Q_SIGNALS:
    void guardedChanged();
    void isRootChanged();
    void removedChanged();
    void mirroredChanged();
    void openingFocusHeldChanged();

protected:
    void componentComplete() override;
    void itemChange(ItemChange change, const ItemChangeData& value) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void goHomeInstead();
    void confirmExit();
    void focusOnceOpened();
    // The page itself or an item inside it.
    bool holds(const QQuickItem* item) const;
    void watchFocus(QQuickWindow* window);
    void onActiveFocusChanged();
    void refocusOnceSettled();

    bool m_guarded = true;
    bool m_isRoot = false;
    bool m_removed = false;
    bool m_mirrored = false;
    bool m_openingFocusDone = false;
    bool m_openingFocusHeld = false;
    // A control of this page had the focus when it last moved; it is watched for going out of sight.
    bool m_controlFocused = false;
    QMetaObject::Connection m_focusWatch;
    QMetaObject::Connection m_focusedControlWatch;
    std::optional<qint64> m_lastBackAt;
};
