#include "platform/storage/BoxDatabase.h"

#include "support/StorageTestSupport.h"
#include "support/TestSupport.h"

#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {
// A child writes a stream of values and is killed (SIGKILL) in the middle of it. Every write the
// child saw completed must be there afterwards, and the box must open.
TEST(BoxCrash, EveryCompletedWriteSurvivesAKill)
{
    QTemporaryDir dir;
    for (int round = 0; round < 3; ++round) {
        QProcess child;
        child.start(QStringLiteral(STORAGE_CHILD_PATH), {QStringLiteral("write-stream"), dir.path()});
        ASSERT_TRUE(child.waitForStarted());

        int lastConfirmed = -1;
        QSet<int> confirmed;
        QByteArray pending;
        const int wanted = 300 + round * 137;
        const bool enough = TestSupport::waitUntil(
            [&] {
                child.waitForReadyRead(20);
                pending += child.readAllStandardOutput();
                qsizetype end;
                while ((end = pending.indexOf('\n')) >= 0) {
                    const QByteArray line = pending.left(end);
                    pending.remove(0, end + 1);
                    bool isNumber = false;
                    const int index = line.toInt(&isNumber);
                    if (isNumber) {
                        confirmed.insert(index);
                        lastConfirmed = std::max(lastConfirmed, index);
                    }
                }
                return confirmed.size() >= wanted;
            },
            30000);
        child.kill();
        child.waitForFinished();
        ASSERT_TRUE(enough) << child.readAllStandardError().toStdString();

        // Each round starts afresh in the same folder, so the next child also opens a file it
        // did not close.
        BoxDatabase database(dir.path());
        auto box = StorageTestSupport::run(database.openBox(QStringLiteral("stream")));
        for (int index : confirmed) {
            const QVariant value = box->get(QStringLiteral("k%1").arg(index));
            ASSERT_EQ(value.toMap().value(QStringLiteral("i")).toInt(), index) << "write " << index << " lost";
        }
        EXPECT_GE(box->size(), qsizetype(confirmed.size()));
        StorageTestSupport::run(box->clear());
    }
}
} // namespace
