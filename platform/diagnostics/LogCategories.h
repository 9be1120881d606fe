#pragma once

#include <QLoggingCategory>

// The developer log's areas, each switched by QT_LOGGING_RULES ("brelt.player.debug=true"). Debug
// lines are off unless switched on; information, warnings and errors are on. Every line goes
// through the developer log's handler, which redacts addresses and feeds the diagnostics log.
Q_DECLARE_LOGGING_CATEGORY(lcPlayer)
Q_DECLARE_LOGGING_CATEGORY(lcCatalog)
Q_DECLARE_LOGGING_CATEGORY(lcHttp)
Q_DECLARE_LOGGING_CATEGORY(lcBackend)
Q_DECLARE_LOGGING_CATEGORY(lcNavigation)
Q_DECLARE_LOGGING_CATEGORY(lcUi)
Q_DECLARE_LOGGING_CATEGORY(lcAsync)
Q_DECLARE_LOGGING_CATEGORY(lcStartup)
