/*
 * Keeps one channel index in step with the latest channel list it was given. Catalogue changes and
 * direct requests take the same path: a ready index is returned, a small list is indexed on the
 * spot, and a larger one goes to a worker whose future is shared by later requests. The list,
 * index and future members belong together, so a change of list must replace or clear all three.
 */
#include "ui/live/LiveChannelIndexCache.h"

#include "data/catalog/LiveCatalogService.h"
#include "platform/async/Spawn.h"
#include "platform/registry/ServiceRegistry.h"

#include <QtConcurrent/QtConcurrentRun>

#include <qcoro/qcorofuture.h>

void LiveChannelIndexCache::onInit()
{
    LiveCatalogService* catalogue = ServiceRegistry::instance().find<LiveCatalogService>();
    if (!catalogue)
        return;
    const auto follow = [this, catalogue] {
        const LiveCatalogState& state = catalogue->state();
        if (!state.hasChannels()) {
            m_channels = {};
            m_index.reset();
            m_building.reset();
        } else if (!holds(state.channels)) {
            prepare(state.channels);
        }
    };
    // Connected first, then run once by hand, since the catalogue may already have channels and
    // would not signal them again.
    connect(catalogue, &LiveCatalogService::stateChanged, this, follow);
    follow();
}

LiveChannelIndexCache::IndexPtr LiveChannelIndexCache::build(QList<LiveChannel> channels)
{
    return std::make_shared<const LiveChannelIndex>(std::move(channels));
}

bool LiveChannelIndexCache::holds(const QList<LiveChannel>& channels) const
{
    // Compares the shared storage, which takes constant time however long the list is. Empty lists
    // are never held.
    return !m_channels.isEmpty() && m_channels.isSharedWith(channels);
}

LiveChannelIndexCache::IndexPtr LiveChannelIndexCache::readyIndex(const QList<LiveChannel>& channels)
{
    if (holds(channels) && m_index)
        return m_index;
    if (channels.size() > kIndexAtOnceUpTo)
        return nullptr;
    // Takes over from any larger list still being built; dropping the future does not stop that
    // worker, but its result is no longer stored.
    m_channels = channels;
    m_index = build(channels);
    m_building.reset();
    return m_index;
}

QFuture<LiveChannelIndexCache::IndexPtr> LiveChannelIndexCache::buildingOf(const QList<LiveChannel>& channels)
{
    // A second request for a list already under way joins its future instead of starting another
    // worker.
    if (!holds(channels) || !m_building) {
        m_channels = channels;
        m_index.reset();
        m_building = QtConcurrent::run(&LiveChannelIndexCache::build, channels);
    }
    return *m_building;
}

QCoro::Task<LiveChannelIndexCache::IndexPtr> LiveChannelIndexCache::index(QList<LiveChannel> channels)
{
    if (IndexPtr ready = readyIndex(channels))
        co_return ready;
    // A local copy of the future, because m_building may be reset or replaced during the wait.
    QFuture<IndexPtr> building = buildingOf(channels);
    // Taken before the wait, as this object may be destroyed before the coroutine resumes; it must
    // be tested before members are touched.
    const LifeGuard alive = lifeGuard();
    IndexPtr built = co_await building;
    // A newer list may have taken the place meanwhile; this one's index is still the answer.
    if (alive && holds(channels) && !m_index) {
        // Of several callers waiting for the same build, the first to resume stores the index; the
        // others find it set.
        m_index = built;
        m_building.reset();
    }
    co_return built;
}

QCoro::Task<> LiveChannelIndexCache::keepIndexOf(QList<LiveChannel> channels)
{
    co_await index(std::move(channels));
}

void LiveChannelIndexCache::prepare(const QList<LiveChannel>& channels)
{
    spawn(keepIndexOf(channels), QStringLiteral("live channel index"));
}
