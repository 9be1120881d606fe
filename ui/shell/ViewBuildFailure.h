#pragma once

#include <QString>

// A view (a page or a section of one) whose build failed. While error capture is on (it follows
// the diagnostics switch) the failure is logged under "widget" and the error box is to stand in
// its place; while it is off only the console hears of it and the place stays empty.
namespace ViewBuildFailure {

// Reports the failure; true when the error box is to be shown.
bool report(const QString& error, const QString& where);

// The text the error box shows: the error with its addresses replaced by privacy labels.
QString shownDetails(const QString& error);

} // namespace ViewBuildFailure
