/*
 * Loads the preferences from the store into observable fields and writes changes back. onInit
 * reads the stored values and signals those that differ from the starting ones; after that the
 * setters change a field, emit its signal and await the store write. Television detection runs
 * beside this as its own task and ends in setDeviceType. A QCoro task runs at once up to its first
 * suspension, so the value passed to a setter is in place when the call returns.
 */
#include "data/preferences/PreferencesService.h"

#include "data/storage/LocalStore.h"

#include "platform/async/Clock.h"
#include "platform/async/Spawn.h"
#include "platform/diagnostics/DiagnosticsLog.h"

PreferencesService::PreferencesService(LocalStore& store, QObject* parent)
    : LifecycleObject(parent), m_store(store)
{
}

// Both arguments deduce T, so the value must have exactly the field's type. An equal value emits
// nothing, and the field is set before the signal, so a slot that reads the property sees the new
// value.
template <typename T> void PreferencesService::assign(T& field, T value, void (PreferencesService::*changed)())
{
    if (field == value)
        return;
    field = value;
    Q_EMIT(this->*changed)();
}

void PreferencesService::onInit()
{
    assign(m_autoplayNext, m_store.getAutoplayNext(), &PreferencesService::autoplayNextChanged);
    assign(m_timeFormat, parseTimeFormat(m_store.getTimeFormat().value_or(QString())),
           &PreferencesService::timeFormatChanged);
    // Kept to tell a missing type from a stored "mobile": both parse to mobile, but only a missing
    // one starts the detection.
    const std::optional<QString> storedType = m_store.getDeviceType();
    assign(m_deviceType, parseDeviceType(storedType.value_or(QString())), &PreferencesService::deviceTypeChanged);
    if (!storedType)
        spawn(detectDeviceType(), QStringLiteral("preferences"));
    assign(m_deviceTypeConfirmed, m_store.isDeviceTypeConfirmed(),
           &PreferencesService::deviceTypeConfirmedChanged);
    assign(m_autoUpdateDays, int(m_store.getAutoUpdateDays()), &PreferencesService::autoUpdateDaysChanged);
    loadPlayerChoices();
    assign(m_vodMinRating, parseRatingFilter(m_store.getVodMinRating().value_or(QString())),
           &PreferencesService::vodMinRatingChanged);
    assign(m_diagnostics, m_store.getDiagnostics(), &PreferencesService::diagnosticsChanged);
    DiagnosticsLog::setEnabled(m_diagnostics);
    if (m_diagnostics)
        spawn(DiagnosticsLog::recordAppVersion(), QStringLiteral("diagnostics"));
}

void PreferencesService::loadPlayerChoices()
{
    assign(m_videoDecoding, parseVideoDecoding(m_store.getVideoDecoding()),
           &PreferencesService::videoDecodingChanged);
    assign(m_liveNeedsSoftware, m_store.getLiveNeedsSoftware(), &PreferencesService::liveNeedsSoftwareChanged);
}

QCoro::Task<> PreferencesService::setTimeFormat(TimeFormatPref value)
{
    assign(m_timeFormat, value, &PreferencesService::timeFormatChanged);
    co_await m_store.setTimeFormat(value == TimeFormatPref::h24 ? QStringLiteral("24") : QStringLiteral("12"));
}

// The write goes out even when the field is unchanged: a user who picks the default mobile must
// leave a stored type, or detectDeviceType could still turn it to tv. The confirmed flag follows
// after that write, so a failed write leaves it as it was.
QCoro::Task<> PreferencesService::setDeviceType(DeviceTypePref type, bool markConfirmed)
{
    assign(m_deviceType, type, &PreferencesService::deviceTypeChanged);
    co_await m_store.setDeviceType(deviceTypeName(type));
    if (markConfirmed && !m_deviceTypeConfirmed) {
        assign(m_deviceTypeConfirmed, true, &PreferencesService::deviceTypeConfirmedChanged);
        co_await m_store.markDeviceTypeConfirmed();
    }
}

// A yes is stored without confirmation. A no stores nothing, so the next onInit that finds no
// stored type asks again.
QCoro::Task<> PreferencesService::detectDeviceType()
{
    try {
        // Calling an empty std::function would throw.
        if (!m_televisionCheck)
            co_return;
        const bool television = co_await m_televisionCheck();
        // The user may have chosen while the question was out.
        if (television && !m_store.getDeviceType())
            co_await setDeviceType(DeviceTypePref::tv, false);
    } catch (...) {
        // A failed detection leaves the preference as it was.
    }
}

QCoro::Task<> PreferencesService::setAutoUpdateDays(int days)
{
    assign(m_autoUpdateDays, days, &PreferencesService::autoUpdateDaysChanged);
    co_await m_store.setAutoUpdateDays(days);
}

QCoro::Task<> PreferencesService::setVideoDecoding(VideoDecodingPref value)
{
    assign(m_videoDecoding, value, &PreferencesService::videoDecodingChanged);
    co_await m_store.setVideoDecoding(value == VideoDecodingPref::software ? QStringLiteral("software")
                                                                           : QStringLiteral("auto"));
    // A return to auto also clears the live flag, in the field and in the store; a change to
    // software leaves it alone.
    if (value == VideoDecodingPref::auto_ && m_liveNeedsSoftware)
        co_await setLiveNeedsSoftware(false);
}

QCoro::Task<> PreferencesService::setLiveNeedsSoftware(bool value)
{
    assign(m_liveNeedsSoftware, value, &PreferencesService::liveNeedsSoftwareChanged);
    co_await m_store.setLiveNeedsSoftware(value);
}

QCoro::Task<> PreferencesService::setAutoplayNext(bool value)
{
    assign(m_autoplayNext, value, &PreferencesService::autoplayNextChanged);
    co_await m_store.setAutoplayNext(value);
}

QCoro::Task<> PreferencesService::setVodMinRating(RatingFilter value)
{
    assign(m_vodMinRating, value, &PreferencesService::vodMinRatingChanged);
    co_await m_store.setVodMinRating(ratingFilterName(value));
}

QCoro::Task<> PreferencesService::setDiagnostics(bool value)
{
    assign(m_diagnostics, value, &PreferencesService::diagnosticsChanged);
    // The log switch follows the field in the same step, before the first wait.
    DiagnosticsLog::setEnabled(value);
    if (value)
        co_await DiagnosticsLog::recordAppVersion();
    co_await m_store.setDiagnostics(value);
}

QCoro::Task<> PreferencesService::resetPlayerSettings()
{
    // The store has to be reset before the reload, which would otherwise bring the old choices
    // back.
    co_await m_store.resetPlayerPrefs();
    // The engine is always the mpv engine; only the decoding choices are read again.
    loadPlayerChoices();
    DiagnosticsLog::log(QStringLiteral("player settings reset to automatic"), QStringLiteral("settings"),
                        DiagLevel::info);
}

QCoro::Task<> PreferencesService::markCatalogUpdated()
{
    // This time lives in the store alone: no field changes and no signal is emitted.
    co_await m_store.setLastCatalogUpdate(Clock::current().nowMs());
}
