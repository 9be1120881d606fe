// Helper process of the storage tests.
//   write-stream <dir>: writes integers to the box "stream" forever, printing each index once its
//                       write is durable; the test kills it at a moment of its choosing.
//   secure-open <dir>:  opens the secure storage through the real plug-in and prints "open" or the
//                       error.
#include "platform/async/Spawn.h"
#include "platform/storage/BoxDatabase.h"
#include "platform/storage/SecureStorage.h"
#include "support/SecureStoragePluginMessenger.h"

#include <QCoreApplication>
#include <QTimer>

#include <cstdio>

namespace {
QCoro::Task<> confirm(QCoro::Task<> write, int index)
{
    co_await write;
    std::printf("%d\n", index);
    std::fflush(stdout);
}

QCoro::Task<> writeStream(QString directory)
{
    BoxDatabase database(directory);
    std::unique_ptr<Box> box = co_await database.openBox(QStringLiteral("stream"));
    std::printf("ready\n");
    std::fflush(stdout);
    for (int index = 0;; ++index) {
        // Several writes in flight at once, as the application makes them.
        spawn(
            confirm(box->put(QStringLiteral("k%1").arg(index), QVariantMap{{QStringLiteral("i"), index}}), index),
            QStringLiteral("write"));
        if (index % 8 == 7) {
            auto waiting = box->flush();
            co_await waiting;
        }
    }
}

QCoro::Task<> secureOpen(QString directory)
{
    SecureStoragePluginMessenger plugin;
    SecureStorage storage(directory, QStringLiteral("Brelt Player child"));
    try {
        co_await storage.open();
        std::printf("open\n");
    } catch (const std::exception& error) {
        std::printf("error: %s\n", error.what());
    }
    std::fflush(stdout);
    QCoreApplication::quit();
}
} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 3)
        return 2;
    const QString mode = args.at(1);
    const QString directory = args.at(2);
    QTimer::singleShot(0, [mode, directory] {
        if (mode == QLatin1String("write-stream"))
            spawn(writeStream(directory), QStringLiteral("stream"));
        else
            spawn(secureOpen(directory), QStringLiteral("secure"));
    });
    return app.exec();
}
