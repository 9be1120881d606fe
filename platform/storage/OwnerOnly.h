#pragma once

#include <QString>

// The application's data (boxes, secure storage, catalogue copies) is for the user who runs it
// alone: its folders are 0700 and its files 0600. Windows keeps its own per-user rights there.
namespace OwnerOnly {
// Creates the folder when missing (its parents keep their modes) and makes it, and everything
// inside it, owner-only, which also tightens what an earlier version left readable. False when
// the folder cannot be made.
bool prepareDirectory(const QString& path);
// Makes an existing file owner-only; a missing one is left alone.
void restrictFile(const QString& path);
} // namespace OwnerOnly
