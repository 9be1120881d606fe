#pragma once

#include <QList>
#include <QString>
#include <QVariantList>

// What a tile of the settings grid does when it is activated.
enum class SettingsAction {
    editPlaylist,
    changePlaylist,
    parental,
    language,
    theme,
    timeFormat,
    updateNow,
    autoUpdate,
    autoplayNext,
    hideLive,
    hideMovies,
    hideSeries,
    clearChannels,
    clearMovies,
    clearSeries,
    videoDecoding,
    resetPlayer,
    feedback,
    diagnostics,
    privacyPolicy,
    termsOfService,
    logout,
    deleteData,
};

// One tile of the settings grid: its label key, icon and action; danger tiles draw in red.
struct SettingsTileEntry {
    QString labelKey;
    QString icon;
    SettingsAction action;
    bool danger = false;
};

namespace SettingsTiles {
// The tiles in the order the grid shows them.
const QList<SettingsTileEntry>& all();
// For the view: one map per tile with "labelKey", "icon", "danger" and "busy" (the update-now tile
// shows the controller's updating flag).
QVariantList viewList();
// The width of each tile, three to a row, for a grid body this wide.
double tileWidth(double bodyWidth);
} // namespace SettingsTiles
