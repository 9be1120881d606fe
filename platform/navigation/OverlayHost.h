#pragma once

#include "platform/navigation/OverlayModel.h"

#include <QObject>
#include <QTimer>
#include <QUrl>
#include <QVariant>
#include <QVariantMap>

#include <qcoro/qcorotask.h>

#include <functional>
#include <map>
#include <memory>

// Everything that floats over the pages: modal dialogs and bottom sheets (a controller awaits the
// value they close with), notices and toasts. The root view shows what this holds; every overlay
// component gets the property `overlayId` and closes itself through close(overlayId, result).
class OverlayHost : public QObject {
    Q_OBJECT
    Q_PROPERTY(QAbstractListModel* overlays READ overlays CONSTANT)
    Q_PROPERTY(bool bottomSheetOpen READ isBottomSheetOpen NOTIFY overlaysChanged)
    Q_PROPERTY(QVariantMap notice READ notice NOTIFY noticeChanged)
    Q_PROPERTY(QVariantMap toast READ toast NOTIFY toastChanged)
    // How far above the window's bottom edge notices and toasts stand: a page with a bar along its
    // bottom lifts them clear of it while the bar shows.
    Q_PROPERTY(qreal noticeLift READ noticeLift NOTIFY noticeLiftChanged)
public:
    // Capitalised: QML reaches only enum values that start with a capital letter.
    enum class Kind { Dialog, Sheet };
    Q_ENUM(Kind)

    static constexpr int kNoticeMs = 3000;
    static constexpr qreal kNoticeLift = 32;
    static constexpr int kToastMs = 3600;
    // How dark the barrier behind an overlay is, unless the opener asks for another.
    static constexpr qreal kBarrierOpacity = 0.6;

    explicit OverlayHost(QObject* parent = nullptr);
    ~OverlayHost() override;

    static OverlayHost& instance();

    // The value the overlay closed with; an invalid QVariant when it was dismissed without one
    // (barrier, back key, or the host going away).
    QCoro::Task<QVariant> showDialog(const QUrl& component, const QVariantMap& properties = {},
                                     bool barrierDismissible = true, qreal barrierOpacity = kBarrierOpacity);
    QCoro::Task<QVariant> showSheet(const QUrl& component, const QVariantMap& properties = {});
    bool isBottomSheetOpen() const;

    // A floating message at the bottom; a new one replaces the one showing.
    Q_INVOKABLE void showNotice(const QString& title, const QString& message, int durationMs = kNoticeMs);
    Q_INVOKABLE void showToast(const QString& message, int durationMs = kToastMs);
    Q_INVOKABLE void dismissNotice();

    Q_INVOKABLE void close(int overlayId, const QVariant& result = {});
    // A tap on the barrier behind the overlay.
    Q_INVOKABLE void dismissByBarrier(int overlayId);
    // The back operation for what floats: dismisses a showing notice, else closes the top overlay
    // without a result. False when there was nothing to close.
    Q_INVOKABLE bool back();

    QAbstractListModel* overlays() { return &m_model; }
    QVariantMap notice() const { return m_notice; }
    QVariantMap toast() const { return m_toast; }
    bool hasNotice() const { return !m_notice.isEmpty(); }
    int overlayCount() const { return int(m_open.size()); }
    qreal noticeLift() const { return m_noticeLift; }
    // Never below the usual lift; a page gives its bar's reach and clears it again when it goes.
    void setNoticeLift(qreal lift);

Q_SIGNALS:
    void overlaysChanged();
    void noticeChanged();
    void toastChanged();
    void noticeLiftChanged();

private:
    struct Overlay;
    QCoro::Task<QVariant> show(Kind kind, const QUrl& component, const QVariantMap& properties,
                               bool barrierDismissible, qreal barrierOpacity);
    void finish(int overlayId, const QVariant& result);

    std::map<int, std::unique_ptr<Overlay>> m_open;
    OverlayModel m_model;
    int m_nextId = 1;
    QVariantMap m_notice;
    QVariantMap m_toast;
    QTimer m_noticeTimer;
    QTimer m_toastTimer;
    qreal m_noticeLift = kNoticeLift;
};
