#pragma once

#include "data/library/MediaKind.h"
#include "platform/registry/LifecycleObject.h"

#include <QSet>
#include <QString>

#include <qcoro/qcorotask.h>

#include <optional>

// The provider categories a browsing screen leaves out of every list right now: locked for the
// active profile and not opened with the PIN in this run (none without a PIN). The live screen and
// both hubs each hold one, so all their lists (shared rows, search, favourites, folders, recents,
// continue watching) and counts apply the same rule, and all of them hear at once of a lock saved
// or a category opened.
class ClosedCategories : public LifecycleObject {
    Q_OBJECT
public:
    using LifecycleObject::LifecycleObject;

    // Reads the active profile and its parental entry; changed() follows when the keys differ.
    QCoro::Task<> refresh();
    // Starts following the parental service's changes; refresh() still reads the first state.
    void follow();
    // False until the first refresh has read the entry.
    bool known() const { return m_known; }
    const QSet<QString>& keys() const { return m_keys; }
    bool isEmpty() const { return m_keys.isEmpty(); }
    // An item of this kind and category stays out; an item without a category is never closed.
    bool closes(MediaKind kind, const std::optional<QString>& categoryId) const;

Q_SIGNALS:
    void changed();

protected:
    void onClose() override;

private:
    void apply(QSet<QString> keys);

    QSet<QString> m_keys;
    bool m_known = false;
    // The profile whose entry was read; another profile's change leaves these keys as they are.
    std::optional<QString> m_profile;
    QMetaObject::Connection m_following;
};
