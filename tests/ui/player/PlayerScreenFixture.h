#pragma once

#include "player/engine/PlayerControllerFixture.h"

#include "platform/channels/BinaryMessenger.h"
#include "platform/channels/MethodChannel.h"
#include "platform/navigation/Navigator.h"
#include "platform/navigation/OverlayHost.h"
#include "ui/player/PlayerScreenState.h"

// The player page's state over a controller on a fake player, with manual time, a window-management
// plug-in that keeps a full-screen flag, and a navigator holding a page below the player.
class PlayerScreenFixture : public PlayerControllerFixture {
protected:
    PlayerScreenFixture()
    {
        BinaryMessenger::setCurrent(&m_messenger);
        MethodChannel::setMethodHandler(m_messenger, QStringLiteral("brelt/window_manager"),
                                        [this](const QString& method, const QVariant& arguments) -> QVariant {
                                            if (method == QLatin1String("isFullScreen"))
                                                return m_fullScreen;
                                            if (method == QLatin1String("setFullScreen"))
                                                m_fullScreen = arguments.toMap().value("fullScreen").toBool();
                                            return {};
                                        });
        Navigator::setInstance(&m_navigator);
        m_navigator.push(QStringLiteral("/home"));
        m_navigator.push(QStringLiteral("/player"));
    }

    ~PlayerScreenFixture() override
    {
        m_state.reset();
        while (OverlayHost::instance().back()) {
        }
        Navigator::setInstance(nullptr);
        BinaryMessenger::setCurrent(nullptr);
    }

    // A movie that plays, or a live channel, with the page's state on it.
    PlayerScreenState& playing(const PlayRequest& request)
    {
        start(request);
        mediaReady();
        m_player->setPlaying(true);
        m_player->setDuration(std::chrono::minutes(90));
        m_state = std::make_unique<PlayerScreenState>();
        m_state->setController(m_controller.get());
        return *m_state;
    }
    PlayerScreenState& playingMovie() { return playing(movie(1)); }

    // A sheet held open as the overlay host shows one; closed by the host's back operation.
    void openSomeSheet()
    {
        m_sheets.push_back(OverlayHost::instance().showSheet(QUrl(QStringLiteral("qrc:/sheet"))));
    }

    // The controls are still up just before the delay has passed and gone once it has.
    void expectControlsHideAfter(std::chrono::milliseconds delay)
    {
        m_timers.advance(delay - std::chrono::milliseconds(1));
        EXPECT_TRUE(m_state->controlsVisible());
        m_timers.advance(std::chrono::milliseconds(1));
        EXPECT_FALSE(m_state->controlsVisible());
    }

    bool m_fullScreen = false;
    InProcessMessenger m_messenger;
    ServiceRegistry m_routeRegistry;
    Navigator m_navigator{
        m_routeRegistry, {{"/home", QUrl("qrc:/home"), {}, {}, {}}, {"/player", QUrl("qrc:/player"), {}, {}, {}}}};
    std::unique_ptr<PlayerScreenState> m_state;
    std::vector<QCoro::Task<QVariant>> m_sheets;
};
