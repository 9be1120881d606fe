/*
 * Holds the set of category keys a screen must hide and signals when it changes. refresh reads the
 * state through awaited calls, while follow recomputes it at once on each relevant lock change;
 * both end in apply, which decides whether to signal.
 */
#include "data/parental/ClosedCategories.h"

#include "data/models/CategoryKey.h"
#include "data/parental/ParentalService.h"
#include "platform/registry/ServiceRegistry.h"

QCoro::Task<> ClosedCategories::refresh()
{
    ParentalService* parental = ServiceRegistry::instance().find<ParentalService>();
    QSet<QString> closed;
    const LifeGuard alive = lifeGuard();
    if (parental) {
        const QString profile = co_await parental->profileKey();
        // This object may be closed while a call is awaited, so the guard is tested after each
        // wait, before any member is touched.
        if (!alive)
            co_return;
        // Reads the document; closedKeys answers from it from now on.
        const bool hasPin = co_await parental->hasPin();
        if (!alive)
            co_return;
        m_profile = profile;
        if (hasPin)
            closed = parental->closedKeys(profile);
    }
    apply(std::move(closed));
}

void ClosedCategories::follow()
{
    ParentalService* parental = ServiceRegistry::instance().find<ParentalService>();
    if (!parental || m_following)
        return;
    m_following =
        connect(parental, &ParentalService::locksChanged, this, [this, parental](const QString& profile) {
            // An empty profile means every profile changed. Until refresh has stored a profile,
            // signals are ignored.
            if (m_profile && (profile.isEmpty() || profile == *m_profile))
                apply(parental->closedKeys(*m_profile));
        });
}

void ClosedCategories::onClose()
{
    disconnect(m_following);
}

bool ClosedCategories::closes(MediaKind kind, const std::optional<QString>& categoryId) const
{
    return !m_keys.isEmpty() && categoryId && !categoryId->isEmpty() &&
           m_keys.contains(categoryKey(kind, *categoryId));
}

void ClosedCategories::apply(QSet<QString> keys)
{
    // The first result is signalled even when it is empty.
    const bool changes = !m_known || keys != m_keys;
    m_keys = std::move(keys);
    m_known = true;
    if (changes)
        Q_EMIT changed();
}
