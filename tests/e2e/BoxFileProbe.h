#pragma once

#include <QString>

// Looks into a box's file from outside the program, as SQLite sees it on disk.
namespace BoxFileProbe {

// Whether the box holds the key; false while the file cannot be read (not there yet, or busy).
// The connection is closed again before this returns, so it never keeps the program's close from
// folding the write-ahead log back into the file.
bool holdsKey(const QString& path, const QString& key);

// The write-ahead log that SQLite keeps beside an open box and removes when the last connection
// closes it cleanly.
QString writeAheadLog(const QString& path);

} // namespace BoxFileProbe
