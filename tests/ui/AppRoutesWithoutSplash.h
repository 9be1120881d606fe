#pragma once

#include "core/AppRoutes.h"
#include "ui/shell/RouteNames.h"

// The route table as the application has it, with a plain first page in place of the splash
// (which would start the whole sign-in sequence).
inline QList<RouteEntry> appRoutesWithoutSplash()
{
    QList<RouteEntry> table = AppRoutes::pages();
    for (RouteEntry& entry : table) {
        if (entry.name == RouteNames::kSplash)
            entry = RouteEntry{entry.name, QUrl(QStringLiteral("qrc:/Brelt/ui/shell/EmptyPage.qml")), {}, {}, {}};
    }
    return table;
}
