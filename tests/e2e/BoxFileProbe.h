#pragma once

#include <QString>
#include <QVariant>

// Looks into a box's file from outside the program, as SQLite sees it on disk.
namespace BoxFileProbe {

// Whether the box holds the key; false while the file cannot be read (not there yet, or busy).
// The connection is closed again before this returns, so it never keeps the program's close from
// folding the write-ahead log back into the file.
bool holdsKey(const QString& path, const QString& key);
// The key's value as the program reads it back (an invalid QVariant while it is not there, the file
// cannot be read, or the stored form does not decode).
QVariant storedValue(const QString& path, const QString& key);
// The same for a key kept per profile, under whichever profile holds it (a run signs in to one).
QVariant profileValue(const QString& path, const QString& key);

// The write-ahead log that SQLite keeps beside an open box and removes when the last connection
// closes it cleanly.
QString writeAheadLog(const QString& path);

} // namespace BoxFileProbe
