/*
 * Each category is defined once here and only declared in the header; QtInfoMsg is the lowest
 * level that is on by default.
 */
#include "platform/diagnostics/LogCategories.h"

Q_LOGGING_CATEGORY(lcPlayer, "brelt.player", QtInfoMsg)
Q_LOGGING_CATEGORY(lcCatalog, "brelt.catalog", QtInfoMsg)
Q_LOGGING_CATEGORY(lcHttp, "brelt.http", QtInfoMsg)
Q_LOGGING_CATEGORY(lcBackend, "brelt.backend", QtInfoMsg)
Q_LOGGING_CATEGORY(lcNavigation, "brelt.navigation", QtInfoMsg)
Q_LOGGING_CATEGORY(lcUi, "brelt.ui", QtInfoMsg)
Q_LOGGING_CATEGORY(lcAsync, "brelt.async", QtInfoMsg)
Q_LOGGING_CATEGORY(lcStartup, "brelt.startup", QtInfoMsg)
