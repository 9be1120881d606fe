/*
 * Makes players through the builder that was put in, or as mpv players when there is none.
 * Awaiting ready() first moves the wait for the library to a pool thread.
 */
#include "player/media/MediaPlayerFactory.h"

#include "player/media/MpvLibrary.h"
#include "player/media/MpvMediaPlayer.h"

#include <qcoro/qcorofuture.h>
#include <QtConcurrent/QtConcurrentRun>

namespace MediaPlayerFactory {
namespace {
Builder& builder()
{
    // Living inside the function, it is constructed at first use, whatever the order in which
    // other files' statics are set up.
    static Builder current;
    return current;
}
} // namespace

QCoro::Task<> ready()
{
    if (builder() || MpvLibrary::isSettled())
        co_return;
    QFuture<void> opened = QtConcurrent::run([] { MpvLibrary::wait(); });
    co_await opened;
}

std::shared_ptr<MediaPlayer> create(const MediaPlayerSettings& settings)
{
    if (builder())
        return builder()(settings);
    return std::make_shared<MpvMediaPlayer>(settings);
}

void setBuilder(Builder next)
{
    builder() = std::move(next);
}
} // namespace MediaPlayerFactory
