// The end of the application: what the routes and the services opened is closed while the view
// still shows it, newest first, and gone before the module's close returns, so nothing of it is
// left for static destructors.
#include "QmlTestWindow.h"

#include "core/AppMain.h"
#include "core/AppRoutes.h"
#include "platform/navigation/Navigator.h"
#include "platform/registry/LifecycleObject.h"
#include "player/PlayerDisposalTracker.h"
#include "player/media/MpvMediaPlayer.h"

#include <QPointer>

#include <gtest/gtest.h>

#include <vector>

namespace {
struct Closing {
    QString name;
    bool viewThere = false;
    int playersPending = 0;

    bool operator==(const Closing&) const = default;
};

std::vector<Closing>& closings()
{
    static std::vector<Closing> list;
    return list;
}

void PrintTo(const Closing& closing, std::ostream* out)
{
    *out << closing.name.toStdString() << (closing.viewThere ? " with" : " without") << " the view, "
         << closing.playersPending << " players pending";
}

// Notes what was there when it was closed.
class Recorder : public LifecycleObject {
public:
    explicit Recorder(const char* name) : m_name(QString::fromLatin1(name)) {}

protected:
    void onClose() override
    {
        closings().push_back(
            {m_name, RootApp::rootItem() != nullptr, PlayerDisposalTracker::instance().pendingCount()});
    }

private:
    QString m_name;
};

class OlderService : public Recorder {
public:
    OlderService() : Recorder("older service") {}
};

class NewerService : public Recorder {
public:
    NewerService() : Recorder("newer service") {}
};

class FirstController : public Recorder {
public:
    FirstController() : Recorder("first route") {}
};

// Lets its player go as it closes, as the live page does with its preview.
class PlayingController : public Recorder {
public:
    PlayingController() : Recorder("playing route")
    {
        MediaPlayerSettings settings;
        settings.video = MediaPlayerSettings::Video::none;
        settings.audio = false;
        m_player = std::make_shared<MpvMediaPlayer>(settings);
    }

protected:
    void onClose() override
    {
        Recorder::onClose();
        releasePlayerObject(std::exchange(m_player, nullptr), {});
    }

private:
    std::shared_ptr<MediaPlayer> m_player;
};

// A route on the settings route's page, whose binding puts a controller of the type.
template <typename T> RouteEntry routeWith(const QString& name)
{
    QUrl page;
    for (const RouteEntry& route : AppRoutes::pages()) {
        if (route.name == RouteNames::kSettings)
            page = route.page;
    }
    RouteEntry entry{name, page, RouteEntry::BackGuard::guarded, {}, {}};
    entry.binding = [](RouteScope& scope) { scope.put(std::make_unique<T>()); };
    return entry;
}

class AppCloseTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        closings().clear();
        ServiceRegistry& services = ServiceRegistry::instance();
        m_objects.append(&services.put(std::make_unique<OlderService>()));
        m_objects.append(&services.put(std::make_unique<NewerService>()));
        QList<RouteEntry> routes = AppRoutes::pages();
        routes.append(routeWith<FirstController>(QStringLiteral("/first")));
        routes.append(routeWith<PlayingController>(QStringLiteral("/playing")));
        RootApp::build(qml.environment, routes);
    }

    QmlTestWindow qml;
    QList<QPointer<QObject>> m_objects;
};
} // namespace

TEST_F(AppCloseTest, ClosesRoutesThenServicesNewestFirstWhileTheViewIsThereAndDeletesThem)
{
    Navigator& navigator = RootApp::navigator();
    ASSERT_TRUE(navigator.push(QStringLiteral("/first")));
    ASSERT_TRUE(navigator.push(QStringLiteral("/playing")));
    m_objects.append(ServiceRegistry::instance().find<FirstController>());
    m_objects.append(ServiceRegistry::instance().find<PlayingController>());
    const int handles = MpvMediaPlayer::liveHandleCount();

    AppMain::close();

    // The player let go by the top route is released before the services close.
    const std::vector<Closing> expected{
        {"playing route", true, 0},
        {"first route", true, 1},
        {"newer service", true, 0},
        {"older service", true, 0},
    };
    EXPECT_EQ(closings(), expected);
    EXPECT_EQ(MpvMediaPlayer::liveHandleCount(), handles - 1);
    EXPECT_EQ(navigator.depth(), 0);
    EXPECT_EQ(RootApp::rootItem(), nullptr);
    for (const QPointer<QObject>& object : std::as_const(m_objects))
        EXPECT_TRUE(object.isNull()) << "not deleted by the close";
    EXPECT_FALSE(ServiceRegistry::instance().isRegistered<OlderService>());
}
