#pragma once

#include "ui/vod/Episode.h"
#include "ui/vod/EpisodeListModel.h"

#include "data/backend/trailer/Trailer.h"
#include "data/library/FavouriteEntry.h"
#include "data/library/WatchProgress.h"
#include "data/models/VodItem.h"
#include "data/play/PlayRequest.h"
#include "platform/registry/Controller.h"

#include <QVariant>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <qcoro/qcorotask.h>

#include <optional>
#include <utility>

class JsonObject;
class JsonValue;
class LibraryService;
class ProviderService;

// The series page's controller: loads the series and its episodes by season from the provider,
// offers the seasons, plays an episode with the rest of its season as the player's playlist,
// resumes where the watch progress left the series and keeps the favourite marks of the series and
// its episodes in step with the library.
class SeriesDetailController : public Controller {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the series detail route")
    Q_PROPERTY(QString title READ title CONSTANT)
    Q_PROPERTY(QString coverUrl READ coverUrlText NOTIFY coverUrlChanged)
    Q_PROPERTY(QString genre READ genreText NOTIFY loadingChanged)
    Q_PROPERTY(QString plot READ plotText NOTIFY loadingChanged)
    Q_PROPERTY(bool loading READ loading NOTIFY loadingChanged)
    Q_PROPERTY(QString errorKey READ errorKeyText NOTIFY errorKeyChanged)
    Q_PROPERTY(QVariantList seasons READ seasonList NOTIFY seasonsChanged)
    Q_PROPERTY(bool showSeasonTabs READ showSeasonTabs NOTIFY seasonsChanged)
    Q_PROPERTY(int selectedSeason READ selectedSeason NOTIFY selectedSeasonChanged)
    // Where the chosen season's chip stands among the chips (-1 while it has none).
    Q_PROPERTY(int selectedSeasonIndex READ selectedSeasonIndex NOTIFY selectedSeasonChanged)
    Q_PROPERTY(EpisodeListModel* episodes READ episodeModel CONSTANT)
    // "skeleton", "error", "empty" or "list".
    Q_PROPERTY(QString stripMode READ stripMode NOTIFY stripModeChanged)
    // The action bar shows once there is an episode to play.
    Q_PROPERTY(bool hasActions READ hasActions NOTIFY actionsChanged)
    Q_PROPERTY(bool resumable READ resumable NOTIFY actionsChanged)
    Q_PROPERTY(QString resumeSubtitle READ resumeSubtitleText NOTIFY actionsChanged)
    Q_PROPERTY(bool hasTrailer READ hasTrailer NOTIFY trailerChanged)
    Q_PROPERTY(QString trailerLabelKey READ trailerLabelKeyText NOTIFY trailerChanged)
    Q_PROPERTY(bool favourite READ isFavourite NOTIFY favouriteChanged)
    // The record the move-to-folder button files (its stored form); follows the loaded details.
    Q_PROPERTY(QVariantMap favouriteEntry READ favouriteEntryMap NOTIFY favouriteEntryChanged)
public:
    using SeasonEpisodes = QList<std::pair<qint64, QList<Episode>>>;

    explicit SeriesDetailController(std::optional<QVariant> argument = std::nullopt, QObject* parent = nullptr);

    const VodItem& item() const { return m_item; }
    QString title() const { return m_item.title; }
    const std::optional<QString>& coverUrl() const { return m_coverUrl; }
    QString coverUrlText() const { return m_coverUrl.value_or(QString()); }
    const std::optional<QString>& genre() const { return m_genre; }
    QString genreText() const { return m_genre.value_or(QString()); }
    const std::optional<QString>& plot() const { return m_plot; }
    QString plotText() const { return m_plot.value_or(QString()); }
    bool loading() const { return m_loading; }
    const std::optional<QString>& errorKey() const { return m_errorKey; }
    QString errorKeyText() const { return m_errorKey.value_or(QString()); }
    const QList<qint64>& seasons() const { return m_seasons; }
    QVariantList seasonList() const;
    bool showSeasonTabs() const { return m_seasons.size() >= 2; }
    int selectedSeason() const { return int(m_selectedSeason); }
    int selectedSeasonIndex() const { return int(m_seasons.indexOf(m_selectedSeason)); }
    // The seasons in the answer's order (one list per season number).
    const SeasonEpisodes& episodesBySeason() const { return m_episodes; }
    EpisodeListModel* episodeModel() { return &m_episodeModel; }
    QString stripMode() const;
    const std::optional<Trailer>& trailer() const { return m_trailer; }
    bool hasTrailer() const { return m_trailer.has_value(); }
    QString trailerLabelKeyText() const { return m_trailer ? trailerLabelKey(*m_trailer) : QString(); }
    bool isFavourite() const;
    bool hasActions() const { return firstEpisode().has_value(); }
    bool resumable() const { return resumeEntry().has_value(); }
    QString resumeSubtitleText() const;

    std::optional<Episode> firstEpisode() const;
    QList<Episode> selectedEpisodes() const;
    QList<Episode> episodesOf(qint64 season) const;
    std::optional<WatchProgress> resumeEntry() const;
    std::optional<Episode> resumeEpisode() const;
    PlayRequest buildPlayRequest(const Episode& episode, std::vector<PlayRequest> playlist = {},
                                 int startIndex = -1) const;
    // The season played as the player's playlist, from the episode on.
    PlayRequest seasonPlayRequest(const Episode& episode) const;
    // The progress entry played on its own, for an episode no longer listed.
    PlayRequest entryPlayRequest(const WatchProgress& entry) const;
    FavouriteEntry favouriteEntry() const;
    FavouriteEntry episodeFavouriteEntry(const Episode& episode) const;
    static std::optional<QString> nonEmptyText(const JsonValue& value);

    QCoro::Task<> load();
    void selectSeason(qint64 season);

    // The view's side; failures end here (logged), never in QML.
    Q_INVOKABLE void selectSeasonFromView(int season) { selectSeason(season); }
    Q_INVOKABLE void playNow();
    Q_INVOKABLE void resume();
    Q_INVOKABLE void playEpisodeAt(int row);
    Q_INVOKABLE void toggleEpisodeFavouriteAt(int row);
    Q_INVOKABLE void openTrailer();
    Q_INVOKABLE void toggleFavourite();
    QVariantMap favouriteEntryMap() const { return favouriteEntry().toJson(); }
    void playEpisode(const Episode& episode);

Q_SIGNALS:
    void coverUrlChanged();
    void loadingChanged();
    void errorKeyChanged();
    void seasonsChanged();
    void selectedSeasonChanged();
    void stripModeChanged();
    void actionsChanged();
    void trailerChanged();
    void favouriteChanged();
    void favouriteEntryChanged();

protected:
    void onInit() override;
    void onReady() override;
    void onClose() override;

private:
    void readAnswer(const JsonObject& body);
    void setEpisodes(SeasonEpisodes episodes);
    void setLoading(bool loading);
    void setErrorKey(std::optional<QString> key);
    void refreshEpisodeFavourites();
    void play(PlayRequest request);

    std::optional<QVariant> m_argument;
    VodItem m_item;
    std::optional<QString> m_coverUrl;
    std::optional<QString> m_genre;
    std::optional<QString> m_plot;
    bool m_loading = true;
    std::optional<QString> m_errorKey;
    QList<qint64> m_seasons;
    qint64 m_selectedSeason = 1;
    SeasonEpisodes m_episodes;
    EpisodeListModel m_episodeModel;
    std::optional<Trailer> m_trailer;
    ProviderService* m_provider = nullptr;
    LibraryService* m_library = nullptr;
    QList<QMetaObject::Connection> m_subscriptions;
    bool m_loadStarted = false;
};
