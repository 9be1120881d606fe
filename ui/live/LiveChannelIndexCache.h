#pragma once

#include "ui/live/LiveChannelIndex.h"

#include "platform/registry/LifecycleObject.h"

#include <QFuture>
#include <QList>

#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

// The index of the live catalogue's channels, built once per catalogue on a worker thread and
// kept between openings of the live screen: with the catalogue in memory the screen lists its
// channels in its first frame instead of indexing 60,000 names on the user-interface thread. As a
// permanent service it follows the live catalogue and indexes every new channel list as soon as
// it is published; it keeps the index of the latest list only.
class LiveChannelIndexCache : public LifecycleObject {
    Q_OBJECT
public:
    using IndexPtr = std::shared_ptr<const LiveChannelIndex>;
    // Lists up to this size are indexed at once: the trip to a worker would cost more.
    static constexpr qsizetype kIndexAtOnceUpTo = 2000;

    using LifecycleObject::LifecycleObject;

    // The index of exactly this list (the same shared list, not an equal one) when it is ready; a
    // small list is indexed at once. Null while it is still being built or not asked for yet.
    IndexPtr readyIndex(const QList<LiveChannel>& channels);
    // The index of the list, built on a worker unless it is ready or on its way already.
    QCoro::Task<IndexPtr> index(QList<LiveChannel> channels);
    // Starts indexing the list without waiting; the index kept before goes.
    void prepare(const QList<LiveChannel>& channels);

protected:
    // Follows the live catalogue when one is registered; a catalogue without channels (an account
    // change) lets the kept index go.
    void onInit() override;

private:
    static IndexPtr build(QList<LiveChannel> channels);
    bool holds(const QList<LiveChannel>& channels) const;
    QFuture<IndexPtr> buildingOf(const QList<LiveChannel>& channels);
    QCoro::Task<> keepIndexOf(QList<LiveChannel> channels);

    // The list is held so its identity cannot pass to another list while it is kept.
    QList<LiveChannel> m_channels;
    IndexPtr m_index;
    std::optional<QFuture<IndexPtr>> m_building;
};
