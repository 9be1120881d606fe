/*
 * Picks the folders for local data from three sources in order: the path given by a setter, the
 * environment variable, then the platform's writable location. The lookup runs afresh on each
 * call, so a setter affects only later calls.
 */
#include "data/storage/StorageLocations.h"

#include <QDir>
#include <QStandardPaths>

namespace StorageLocations {
namespace {
QString& documentsOverride()
{
    static QString path;
    return path;
}

QString& appSupportOverride()
{
    static QString path;
    return path;
}

// An override or variable is taken as the whole path. The subfolder is added only to the
// platform's folder, so "/home/u/Documents" becomes "/home/u/Documents/Brelt Player".
QString chosen(const QString& override, const char* variable, QStandardPaths::StandardLocation location,
               const QString& subfolder)
{
    if (!override.isEmpty())
        return override;
    const QString fromEnvironment = qEnvironmentVariable(variable);
    if (!fromEnvironment.isEmpty())
        return fromEnvironment;
    const QString base = QStandardPaths::writableLocation(location);
    if (base.isEmpty())
        return {};
    return subfolder.isEmpty() ? base : QDir(base).filePath(subfolder);
}
} // namespace

QString documentsDirectory()
{
    return chosen(documentsOverride(), "BRELT_DOCUMENTS_DIR", QStandardPaths::DocumentsLocation,
                  QStringLiteral("Brelt Player"));
}

QString appSupportDirectory()
{
    // The application data location already names the application.
    return chosen(appSupportOverride(), "BRELT_APP_SUPPORT_DIR", QStandardPaths::AppDataLocation, QString());
}

void setDocumentsDirectory(const QString& path)
{
    documentsOverride() = path;
}

void setAppSupportDirectory(const QString& path)
{
    appSupportOverride() = path;
}
} // namespace StorageLocations
