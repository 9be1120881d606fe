/*
 * Declares the object through which the interface reads and changes the preferences. The
 * properties pair a getter with a signal and have no WRITE function, so changes go through the
 * coroutine setters. The fields hold starting values until onInit loads the stored ones, and the
 * private assign is the common way to change them, which keeps field and signal together. The
 * store is held by reference and must outlive the object.
 */
#pragma once

#include "data/preferences/PreferenceEnums.h"

#include "platform/registry/LifecycleObject.h"

#include <qcoro/qcorotask.h>

#include <functional>

class LocalStore;

// The user's choices as observable values, persisted in the local store's meta box. Every setter
// changes its value first and then waits for the write; a failed write reaches the caller and the
// value stays changed.
class PreferencesService : public LifecycleObject {
    Q_OBJECT
    Q_PROPERTY(BreltPreferences::TimeFormatPref timeFormat READ timeFormat NOTIFY timeFormatChanged)
    Q_PROPERTY(BreltPreferences::DeviceTypePref deviceType READ deviceType NOTIFY deviceTypeChanged)
    Q_PROPERTY(bool deviceTypeConfirmed READ deviceTypeConfirmed NOTIFY deviceTypeConfirmedChanged)
    Q_PROPERTY(int autoUpdateDays READ autoUpdateDays NOTIFY autoUpdateDaysChanged)
    Q_PROPERTY(BreltPreferences::VideoDecodingPref videoDecoding READ videoDecoding NOTIFY videoDecodingChanged)
    Q_PROPERTY(bool liveNeedsSoftware READ liveNeedsSoftware NOTIFY liveNeedsSoftwareChanged)
    Q_PROPERTY(bool autoplayNext READ autoplayNext NOTIFY autoplayNextChanged)
    Q_PROPERTY(BreltPreferences::RatingFilter vodMinRating READ vodMinRating NOTIFY vodMinRatingChanged)
    Q_PROPERTY(bool diagnostics READ diagnostics NOTIFY diagnosticsChanged)
public:
    // Answers whether the device is a television (the device identity's question).
    using TelevisionCheck = std::function<QCoro::Task<bool>()>;

    // Keeps the reference and reads nothing; the stored values arrive with onInit.
    explicit PreferencesService(LocalStore& store, QObject* parent = nullptr);

    // Without one, the device is never taken for a television.
    void setTelevisionCheck(TelevisionCheck check) { m_televisionCheck = std::move(check); }

    TimeFormatPref timeFormat() const { return m_timeFormat; }
    DeviceTypePref deviceType() const { return m_deviceType; }
    bool deviceTypeConfirmed() const { return m_deviceTypeConfirmed; }
    int autoUpdateDays() const { return m_autoUpdateDays; }
    VideoDecodingPref videoDecoding() const { return m_videoDecoding; }
    bool liveNeedsSoftware() const { return m_liveNeedsSoftware; }
    bool autoplayNext() const { return m_autoplayNext; }
    RatingFilter vodMinRating() const { return m_vodMinRating; }
    bool diagnostics() const { return m_diagnostics; }
    // This is a call, not a property: a QML binding that uses it is not evaluated again on
    // timeFormatChanged unless it also reads timeFormat.
    Q_INVOKABLE bool uses24HourClock() const { return m_timeFormat == TimeFormatPref::h24; }

    QCoro::Task<> setTimeFormat(TimeFormatPref value);
    // With markConfirmed false the type is stored while deviceTypeConfirmed stays as it is, which
    // is how the detection calls it.
    QCoro::Task<> setDeviceType(DeviceTypePref type, bool markConfirmed = true);
    // Lets no exception out, so it can be started without a caller who waits for it.
    QCoro::Task<> detectDeviceType();
    QCoro::Task<> setAutoUpdateDays(int days);
    QCoro::Task<> setVideoDecoding(VideoDecodingPref value);
    QCoro::Task<> setLiveNeedsSoftware(bool value);
    QCoro::Task<> setAutoplayNext(bool value);
    QCoro::Task<> setVodMinRating(RatingFilter value);
    QCoro::Task<> setDiagnostics(bool value);
    QCoro::Task<> resetPlayerSettings();
    QCoro::Task<> markCatalogUpdated();

Q_SIGNALS:
    // These signals are sent through assign when a value really changes, also while onInit loads;
    // a setter called with the current value sends none.
    void timeFormatChanged();
    void deviceTypeChanged();
    void deviceTypeConfirmedChanged();
    void autoUpdateDaysChanged();
    void videoDecodingChanged();
    void liveNeedsSoftwareChanged();
    void autoplayNextChanged();
    void vodMinRatingChanged();
    void diagnosticsChanged();

protected:
    void onInit() override;

private:
    void loadPlayerChoices();
    // Defined in the .cpp file, so it can be used from there alone.
    template <typename T> void assign(T& field, T value, void (PreferencesService::*changed)());

    LocalStore& m_store;
    // Has to be set before onInit: without a stored type, the detection started there tests it at
    // once and ends if it is empty.
    TelevisionCheck m_televisionCheck;
    TimeFormatPref m_timeFormat = TimeFormatPref::h12;
    DeviceTypePref m_deviceType = DeviceTypePref::mobile;
    bool m_deviceTypeConfirmed = false;
    int m_autoUpdateDays = 1;
    // Starting value until loadPlayerChoices runs; a stored text other than "software" then turns
    // it to auto_.
    VideoDecodingPref m_videoDecoding = VideoDecodingPref::software;
    bool m_liveNeedsSoftware = false;
    bool m_autoplayNext = false;
    RatingFilter m_vodMinRating = RatingFilter::off;
    bool m_diagnostics = false;
};
