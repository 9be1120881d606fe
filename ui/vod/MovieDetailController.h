#pragma once

#include "data/backend/trailer/Trailer.h"
#include "data/library/FavouriteEntry.h"
#include "data/models/VodInfo.h"
#include "data/models/VodItem.h"
#include "data/play/PlayRequest.h"
#include "platform/registry/Controller.h"

#include <QStringList>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <qcoro/qcorotask.h>

#include <optional>

class LibraryService;
class ProviderService;
class TrailerLookupService;

// The movie page's controller: shows what the tapped item knows at once, loads the movie's details
// from the provider, looks for a trailer (the backend by the movie-database id first, then the
// provider's own key), plays the movie and keeps its favourite mark in step with the library.
class MovieDetailController : public Controller {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the movie detail route")
    Q_PROPERTY(QString title READ title CONSTANT)
    Q_PROPERTY(QString coverUrl READ coverUrlText NOTIFY coverUrlChanged)
    Q_PROPERTY(QString backdropUrl READ backdropUrl NOTIFY infoChanged)
    Q_PROPERTY(bool hasInfo READ hasInfo NOTIFY infoChanged)
    Q_PROPERTY(QStringList chips READ chips NOTIFY infoChanged)
    Q_PROPERTY(QString plot READ plot NOTIFY infoChanged)
    Q_PROPERTY(QStringList cast READ cast NOTIFY infoChanged)
    Q_PROPERTY(QString director READ director NOTIFY infoChanged)
    Q_PROPERTY(QString country READ country NOTIFY infoChanged)
    Q_PROPERTY(bool loading READ loading NOTIFY loadingChanged)
    Q_PROPERTY(QString errorKey READ errorKeyText NOTIFY errorKeyChanged)
    // "skeleton", "error" or "sections".
    Q_PROPERTY(QString sectionsMode READ sectionsMode NOTIFY sectionsModeChanged)
    Q_PROPERTY(bool hasTrailer READ hasTrailer NOTIFY trailerChanged)
    Q_PROPERTY(QString trailerLabelKey READ trailerLabelKeyText NOTIFY trailerChanged)
    Q_PROPERTY(bool favourite READ isFavourite NOTIFY favouriteChanged)
    // The record the move-to-folder button files (its stored form); follows the loaded details.
    Q_PROPERTY(QVariantMap favouriteEntry READ favouriteEntryMap NOTIFY favouriteEntryChanged)
    // Unfinished progress: the play button reads "Resume" with the time left (the player itself
    // starts where the movie was left).
    Q_PROPERTY(bool resumable READ resumable NOTIFY resumeChanged)
    Q_PROPERTY(QString resumeSubtitle READ resumeSubtitle NOTIFY resumeChanged)
public:
    // Without an argument the route's own argument is read when the controller starts.
    explicit MovieDetailController(std::optional<QVariant> argument = std::nullopt, QObject* parent = nullptr);

    const VodItem& item() const { return m_item; }
    QString title() const { return m_item.title; }
    const std::optional<VodInfo>& info() const { return m_info; }
    bool hasInfo() const { return m_info.has_value(); }
    const std::optional<QString>& coverUrl() const { return m_coverUrl; }
    QString coverUrlText() const { return m_coverUrl.value_or(QString()); }
    QString backdropUrl() const;
    QStringList chips() const;
    QString plot() const;
    QStringList cast() const;
    QString director() const;
    QString country() const;
    bool loading() const { return m_loading; }
    const std::optional<QString>& errorKey() const { return m_errorKey; }
    QString errorKeyText() const { return m_errorKey.value_or(QString()); }
    QString sectionsMode() const;
    const std::optional<Trailer>& trailer() const { return m_trailer; }
    bool hasTrailer() const { return m_trailer.has_value(); }
    QString trailerLabelKeyText() const { return m_trailer ? trailerLabelKey(*m_trailer) : QString(); }
    bool isFavourite() const;
    bool resumable() const;
    QString resumeSubtitle() const;

    QString containerExtension() const;
    std::optional<QString> genre() const;
    FavouriteEntry favouriteEntry() const;
    PlayRequest buildPlayRequest() const;

    QCoro::Task<> load();
    QCoro::Task<> resolveTrailer(VodInfo info);

    // The view's side; failures end here (logged), never in QML.
    Q_INVOKABLE void playNow();
    Q_INVOKABLE void openTrailer();
    Q_INVOKABLE void toggleFavourite();
    QVariantMap favouriteEntryMap() const { return favouriteEntry().toJson(); }

Q_SIGNALS:
    void coverUrlChanged();
    void infoChanged();
    void loadingChanged();
    void errorKeyChanged();
    void sectionsModeChanged();
    void trailerChanged();
    void favouriteChanged();
    void favouriteEntryChanged();
    void resumeChanged();

protected:
    void onInit() override;
    void onReady() override;
    void onClose() override;

private:
    void setLoading(bool loading);
    void setErrorKey(std::optional<QString> key);
    void setInfo(VodInfo info);
    void setTrailer(Trailer trailer);

    std::optional<QVariant> m_argument;
    VodItem m_item;
    std::optional<VodInfo> m_info;
    bool m_loading = true;
    std::optional<QString> m_errorKey;
    std::optional<Trailer> m_trailer;
    std::optional<QString> m_coverUrl;
    ProviderService* m_provider = nullptr;
    LibraryService* m_library = nullptr;
    TrailerLookupService* m_trailers = nullptr;
    QList<QMetaObject::Connection> m_subscriptions;
    bool m_loadStarted = false;
};
