#pragma once

#include <QList>
#include <QString>

// The six main destinations, in the order the sidebar lists them.
enum class KavrenNavDestination { home, liveTv, movies, series, announcements, settings };

QList<KavrenNavDestination> allNavDestinations();
QString navDestinationRoute(KavrenNavDestination destination);
QString navDestinationLabelKey(KavrenNavDestination destination);
// The name of its icon in assets/icons.
QString navDestinationIcon(KavrenNavDestination destination);
