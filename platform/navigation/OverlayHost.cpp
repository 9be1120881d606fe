/*
 * Every open dialog or sheet exists twice under one id: as a promise in m_open, which the opener
 * awaits, and as a row in m_model, which the view shows. Opening one adds both and suspends on the
 * promise's future; closing by result, barrier or back key ends in finish(), which removes both
 * before it resolves the promise. Notices and toasts have one slot each, emptied by a single-shot
 * timer.
 */
#include "platform/navigation/OverlayHost.h"

#include <QFuture>
#include <QPromise>

#include <qcoro/qcorofuture.h>

#include <algorithm>

// Defined here so the header can hold it by pointer; the promise must be started before its future
// is handed out and finished exactly once.
struct OverlayHost::Overlay {
    Kind kind;
    bool barrierDismissible;
    QPromise<QVariant> result;
};

OverlayHost::OverlayHost(QObject* parent) : QObject(parent)
{
    m_noticeTimer.setSingleShot(true);
    m_toastTimer.setSingleShot(true);
    connect(&m_noticeTimer, &QTimer::timeout, this, &OverlayHost::dismissNotice);
    connect(&m_toastTimer, &QTimer::timeout, this, [this] {
        m_toast.clear();
        Q_EMIT toastChanged();
    });
}

OverlayHost::~OverlayHost()
{
    // Whoever still awaits an overlay gets "dismissed" rather than waiting forever.
    for (auto& [id, overlay] : m_open) {
        overlay->result.addResult(QVariant());
        overlay->result.finish();
    }
}

OverlayHost& OverlayHost::instance()
{
    static OverlayHost host;
    return host;
}

QCoro::Task<QVariant> OverlayHost::showDialog(const QUrl& component, const QVariantMap& properties,
                                              bool barrierDismissible, qreal barrierOpacity)
{
    return show(Kind::Dialog, component, properties, barrierDismissible, barrierOpacity);
}

QCoro::Task<QVariant> OverlayHost::showSheet(const QUrl& component, const QVariantMap& properties)
{
    return show(Kind::Sheet, component, properties, true, kBarrierOpacity);
}

// The reference parameters are read only before the co_await; the caller's arguments may be gone
// by the time it resumes.
QCoro::Task<QVariant> OverlayHost::show(Kind kind, const QUrl& component, const QVariantMap& properties,
                                        bool barrierDismissible, qreal barrierOpacity)
{
    // Ids only grow, so the last key of m_open is the newest overlay, which back() relies on.
    const int id = m_nextId++;
    auto overlay = std::make_unique<Overlay>(Overlay{kind, barrierDismissible, {}});
    overlay->result.start();
    // Taken before the signal goes out: a slot may close the overlay at once, and the future then
    // still delivers the result.
    QFuture<QVariant> future = overlay->result.future();
    QVariantMap shownProperties = properties;
    // Replaces an overlayId the caller may have passed in.
    shownProperties.insert(QStringLiteral("overlayId"), id);
    m_model.append({id, int(kind), component, shownProperties, barrierDismissible, barrierOpacity});
    m_open.emplace(id, std::move(overlay));
    Q_EMIT overlaysChanged();
    const QVariant result = co_await future;
    co_return result;
}

bool OverlayHost::isBottomSheetOpen() const
{
    for (const auto& [id, overlay] : m_open) {
        if (overlay->kind == Kind::Sheet)
            return true;
    }
    return false;
}

void OverlayHost::finish(int overlayId, const QVariant& result)
{
    auto it = m_open.find(overlayId);
    if (it == m_open.end())
        return;
    // Taken out of the map first, so a second close of this id during the signal finds nothing and
    // the promise is not finished twice.
    std::unique_ptr<Overlay> overlay = std::move(it->second);
    m_open.erase(it);
    m_model.remove(overlayId);
    Q_EMIT overlaysChanged();
    overlay->result.addResult(result);
    overlay->result.finish();
}

void OverlayHost::close(int overlayId, const QVariant& result)
{
    finish(overlayId, result);
}

void OverlayHost::dismissByBarrier(int overlayId)
{
    auto it = m_open.find(overlayId);
    if (it != m_open.end() && it->second->barrierDismissible)
        finish(overlayId, QVariant());
}

bool OverlayHost::back()
{
    if (hasNotice()) {
        dismissNotice();
        return true;
    }
    if (m_open.empty())
        return false;
    finish(m_open.rbegin()->first, QVariant());
    return true;
}

void OverlayHost::showNotice(const QString& title, const QString& message, int durationMs)
{
    m_notice = QVariantMap{{QStringLiteral("title"), title}, {QStringLiteral("message"), message}};
    // Restarts a running countdown, so a replacing notice gets its full time.
    m_noticeTimer.start(durationMs);
    Q_EMIT noticeChanged();
}

void OverlayHost::setNoticeLift(qreal lift)
{
    const qreal value = std::max(kNoticeLift, lift);
    // The clamp keeps both sides at 32 or more, where this relative comparison works; a lift of 0
    // becomes 32, one of 80 stays 80.
    if (qFuzzyCompare(value, m_noticeLift))
        return;
    m_noticeLift = value;
    Q_EMIT noticeLiftChanged();
}

void OverlayHost::dismissNotice()
{
    m_noticeTimer.stop();
    if (m_notice.isEmpty())
        return;
    m_notice.clear();
    Q_EMIT noticeChanged();
}

void OverlayHost::showToast(const QString& message, int durationMs)
{
    m_toast = QVariantMap{{QStringLiteral("message"), message}};
    m_toastTimer.start(durationMs);
    Q_EMIT toastChanged();
}
