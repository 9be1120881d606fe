/*
 * Turns box names into SQLite files inside one folder and opens or deletes them. openBox checks
 * the name, starts a BoxWriter on the path, awaits its load without blocking the calling thread,
 * and hands the entries and the writer to a new Box. Names are checked before their path is used
 * to open or delete anything.
 */
#include "platform/storage/BoxDatabase.h"

#include "platform/storage/OwnerOnly.h"

#include "platform/storage/BoxError.h"
#include "platform/storage/BoxWriter.h"

#include "platform/diagnostics/DiagnosticsLog.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include <qcoro/qcorofuture.h>

namespace {
// Box names come from code, but they still become file names: keep them to a plain form.
void checkName(const QString& name)
{
    // One to 100 characters from this set; "../x" is refused because neither the dot nor the slash
    // belongs to it.
    static const QRegularExpression kPlainName(QStringLiteral("^[A-Za-z0-9_-]{1,100}$"));
    if (!kPlainName.match(name).hasMatch())
        throw BoxError(QStringLiteral("invalid box name: %1").arg(name));
}

void reportLoad(const QString& name, const BoxLoad& load)
{
    if (!load.damage.isEmpty()) {
        DiagnosticsLog::error(QStringLiteral("box %1 was damaged and starts empty").arg(name),
                              QStringLiteral("%1; kept as %2").arg(load.damage, load.movedTo),
                              QStringLiteral("storage"));
    }
}
} // namespace

BoxDatabase::BoxDatabase(QString directory) : m_directory(std::move(directory))
{
    OwnerOnly::prepareDirectory(m_directory);
}

QString BoxDatabase::boxPath(const QString& name) const
{
    return QDir(m_directory).filePath(name + QStringLiteral(".sqlite"));
}

QCoro::Task<std::unique_ptr<Box>> BoxDatabase::openBox(const QString& name) const
{
    checkName(name);
    // The caller's string may be gone once the coroutine has suspended, so the name is copied
    // first.
    const QString boxName = name;
    auto writer = std::make_unique<BoxWriter>(boxPath(boxName));
    QFuture<BoxLoad> opening = writer->open();
    BoxLoad load = co_await opening;
    reportLoad(boxName, load);
    co_return std::unique_ptr<Box>(new Box(boxName, std::move(load.entries), std::move(writer)));
}

bool BoxDatabase::deleteBoxFromDisk(const QString& name) const
{
    checkName(name);
    const QString path = boxPath(name);
    for (const QString& suffix : {QStringLiteral("-wal"), QStringLiteral("-shm"), QString()})
        QFile::remove(path + suffix);
    // remove() also gives false for a missing file, so the answer comes from looking again: a box
    // that never existed gives true.
    return !QFile::exists(path);
}
