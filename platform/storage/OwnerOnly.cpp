/*
 * Creates a data folder and walks everything below it to take away group and other access, or does
 * the same for a single existing file.
 */
#include "platform/storage/OwnerOnly.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

namespace OwnerOnly {
namespace {
constexpr QFileDevice::Permissions kFileMode = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
// A folder needs the execute bit to be entered.
constexpr QFileDevice::Permissions kFolderMode = kFileMode | QFileDevice::ExeOwner;
} // namespace

bool prepareDirectory(const QString& path)
{
    if (!QDir().mkpath(path))
        return false;
    QFile::setPermissions(path, kFolderMode);
    QDirIterator entries(path, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                         QDirIterator::Subdirectories);
    while (entries.hasNext()) {
        const QFileInfo entry(entries.next());
        // Setting permissions follows a link, so its target, perhaps outside the folder, would be
        // changed.
        if (entry.isSymLink())
            continue;
        QFile::setPermissions(entry.filePath(), entry.isDir() ? kFolderMode : kFileMode);
    }
    return true;
}

void restrictFile(const QString& path)
{
    if (QFileInfo::exists(path))
        QFile::setPermissions(path, kFileMode);
}
} // namespace OwnerOnly
