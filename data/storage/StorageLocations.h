#pragma once

#include <QString>

// Where local data lives. The documents folder holds the boxes, the application-support folder
// the secure storage file. Tests and trial runs point them elsewhere, by setter or by the
// variables BRELT_DOCUMENTS_DIR and BRELT_APP_SUPPORT_DIR.
namespace StorageLocations {
// Empty when the platform gives no folder.
QString documentsDirectory();
QString appSupportDirectory();

// Empty texts restore the platform's folders.
void setDocumentsDirectory(const QString& path);
void setAppSupportDirectory(const QString& path);
} // namespace StorageLocations
