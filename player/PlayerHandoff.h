#pragma once

#include <QPointer>
#include <QString>

#include <memory>
#include <optional>

class MediaPlayer;
class VideoOutput;

// The one-shot slot through which the live preview lends its running player and picture to the
// full-screen player, so going full screen continues the stream without reconnecting. The pair is
// lent for one address: the full player takes it only when it opens that very address.
class PlayerHandoff {
public:
    struct Pair {
        std::shared_ptr<MediaPlayer> player;
        QPointer<VideoOutput> videoOutput;
    };

    static PlayerHandoff& instance();

    void fill(std::shared_ptr<MediaPlayer> player, VideoOutput* videoOutput, QString lentFor = {});
    // The pair, emptying the slot; none when either half was missing.
    std::optional<Pair> take();
    // The pair when it was lent for this address, emptying the slot; a pair lent for another
    // address (or for none) stays for its lender to take back.
    std::optional<Pair> takeFor(const QString& url);
    const QString& lentFor() const { return m_lentFor; }
    void clear();
    bool isConsumed() const { return m_consumed; }

private:
    std::shared_ptr<MediaPlayer> m_player;
    QPointer<VideoOutput> m_videoOutput;
    QString m_lentFor;
    bool m_consumed = false;
};
