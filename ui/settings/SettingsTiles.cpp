/*
 * Keeps the settings grid as one fixed table and derives from it what the view draws. Each row
 * pairs a label key and an icon with an action; viewList() turns the same rows into maps for QML,
 * and tileWidth() sizes them. No action is run and no setting is read here.
 */
#include "ui/settings/SettingsTiles.h"

#include <QVariantMap>

namespace SettingsTiles {

// The table is built on the first call and lives until the program ends, so the returned reference
// stays valid.
const QList<SettingsTileEntry>& all()
{
    using A = SettingsAction;
    // Position counts: at three to a row, 23 tiles make seven full rows and a last one holding
    // logout and delete data, the two danger tiles. Icons repeat, so an icon cannot identify a
    // tile.
    static const QList<SettingsTileEntry> tiles{
        {QStringLiteral("settings.edit_playlist"), QStringLiteral("note_edit"), A::editPlaylist},
        {QStringLiteral("settings.change_playlist"), QStringLiteral("playlist"), A::changePlaylist},
        {QStringLiteral("settings.parental_title"), QStringLiteral("lock"), A::parental},
        {QStringLiteral("settings.change_language"), QStringLiteral("globe"), A::language},
        {QStringLiteral("settings.theme"), QStringLiteral("palette"), A::theme},
        {QStringLiteral("settings.time_format"), QStringLiteral("clock"), A::timeFormat},
        {QStringLiteral("settings.update_now"), QStringLiteral("refresh"), A::updateNow},
        {QStringLiteral("settings.automatic"), QStringLiteral("autorenew"), A::autoUpdate},
        {QStringLiteral("settings.autoplay_next"), QStringLiteral("skip_next"), A::autoplayNext},
        {QStringLiteral("settings.hide_live"), QStringLiteral("eye_off"), A::hideLive},
        {QStringLiteral("settings.hide_vod"), QStringLiteral("eye_off"), A::hideMovies},
        {QStringLiteral("settings.hide_series"), QStringLiteral("eye_off"), A::hideSeries},
        {QStringLiteral("settings.clear_channels"), QStringLiteral("tv"), A::clearChannels},
        {QStringLiteral("settings.clear_movies"), QStringLiteral("movies"), A::clearMovies},
        {QStringLiteral("settings.clear_series"), QStringLiteral("series"), A::clearSeries},
        {QStringLiteral("settings.video_decoding"), QStringLiteral("memory"), A::videoDecoding},
        {QStringLiteral("settings.reset_player"), QStringLiteral("restart"), A::resetPlayer},
        {QStringLiteral("settings.feedback"), QStringLiteral("chat"), A::feedback},
        {QStringLiteral("settings.diagnostics"), QStringLiteral("bug"), A::diagnostics},
        {QStringLiteral("settings.privacy_policy"), QStringLiteral("shield"), A::privacyPolicy},
        {QStringLiteral("settings.terms_of_service"), QStringLiteral("document"), A::termsOfService},
        {QStringLiteral("nav.logout"), QStringLiteral("exit"), A::logout, true},
        {QStringLiteral("settings.delete_data"), QStringLiteral("bin"), A::deleteData, true},
    };
    return tiles;
}

QVariantList viewList()
{
    // The action is not in the map, but row n here is entry n of all(), so no tile may be skipped
    // or moved.
    QVariantList list;
    for (const SettingsTileEntry& tile : all()) {
        // The busy value is a fixed mark on one tile, not the progress of an update.
        list.append(QVariantMap{{QStringLiteral("labelKey"), tile.labelKey},
                                {QStringLiteral("icon"), tile.icon},
                                {QStringLiteral("danger"), tile.danger},
                                {QStringLiteral("busy"), tile.action == SettingsAction::updateNow}});
    }
    return list;
}

// A body 928 wide gives 300 - 4.5 = 295.5, so three tiles and two gaps take 914.5 of it. Below
// 41.5 the result is negative.
double tileWidth(double bodyWidth)
{
    // Two gaps of 14 between three tiles, less a margin so rounding never pushes the third one down.
    return (bodyWidth - 28) / 3 - 4.5;
}

} // namespace SettingsTiles
