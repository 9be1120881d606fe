/*
 * A one-second timer rereads the clock and republishes the time and date texts. The account runs
 * apart from it: refreshAccount shows the stored user name and spawns loadAccountInfo, whose
 * answer may replace the name and sets the expiry. Texts change through setText, which signals
 * only when the value differs, so the date does not notify every second.
 */
#include "ui/shell/ClockStatusService.h"

#include "ui/shell/ClockFormat.h"

#include "data/CurrentCredentialsService.h"
#include "data/preferences/PreferencesService.h"
#include "data/provider/ProviderClient.h"
#include "platform/async/Clock.h"
#include "platform/async/Spawn.h"
#include "platform/registry/ServiceRegistry.h"

#include <QPointer>

namespace {
// Keeps apart the cases ClockFormat tells apart: an absent value becomes an invalid variant and an
// empty expiry, while a JSON null becomes "unlimited".
QVariant asVariant(const JsonValue& value)
{
    if (value.isAbsent())
        return {};
    if (value.isNull())
        return QVariant::fromValue(nullptr);
    if (value.isString())
        return value.toString();
    // Asked before the general number test: as a double, a whole expiry would be printed with ".0"
    // and read as unlimited.
    if (value.isInteger())
        return value.toInteger();
    if (value.isNumber())
        return value.toDouble();
    return QString::fromUtf8(value.toJson());
}
} // namespace

ClockStatusService::ClockStatusService(QObject* parent) : LifecycleObject(parent)
{
    m_ticker.setInterval(kTickMs);
    connect(&m_ticker, &QTimer::timeout, this, &ClockStatusService::tick);
}

void ClockStatusService::onInit()
{
    // The timer first fires after a full interval, so without this call the texts would stay empty
    // for a second.
    tick();
    m_ticker.start();
}

void ClockStatusService::onClose()
{
    m_ticker.stop();
}

bool ClockStatusService::usesTwentyFourHours() const
{
    // Looked up on each tick, so a changed preference shows at the next one; without the service
    // the 12-hour form is used.
    const auto* preferences = ServiceRegistry::instance().find<PreferencesService>();
    return preferences && preferences->uses24HourClock();
}

void ClockStatusService::setText(QString& field, const QString& value, void (ClockStatusService::*changed)())
{
    if (field == value)
        return;
    field = value;
    Q_EMIT(this->*changed)();
}

void ClockStatusService::tick()
{
    // One reading serves both texts, so they cannot fall on different sides of midnight.
    const QDateTime now = Clock::current().now().toLocalTime();
    setText(m_timeText, ClockFormat::formatClockTime(now, usesTwentyFourHours()),
            &ClockStatusService::timeTextChanged);
    setText(m_dateText, ClockFormat::formatDateDmy(now), &ClockStatusService::dateTextChanged);
}

void ClockStatusService::refreshAccount()
{
    const auto* holder = ServiceRegistry::instance().find<CurrentCredentialsService>();
    const StreamCredentialsPtr credentials = holder ? holder->credentials() : nullptr;
    if (!credentials)
        return;
    setText(m_username, credentials->user, &ClockStatusService::usernameChanged);
    // A playlist has no account to ask about.
    if (!m_accountLoaded && credentials->sourceType != SourceType::m3u)
        spawn(loadAccountInfo(credentials), QStringLiteral("account information"));
}

QCoro::Task<> ClockStatusService::loadAccountInfo(StreamCredentialsPtr credentials)
{
    if (!credentials)
        co_return;
    // The service may be destroyed while the request is awaited; the pointer is checked before a
    // member is touched again.
    QPointer<ClockStatusService> self(this);
    try {
        const ProviderClient client(*credentials);
        const JsonObject answer = co_await client.getAccountInfo();
        if (!self)
            co_return;
        const JsonValue& userInfo = answer.value("user_info");
        if (!userInfo.isObject())
            co_return;
        const JsonValue& name = userInfo["username"];
        if (name.isString() && !name.toString().isEmpty())
            setText(m_username, name.toString(), &ClockStatusService::usernameChanged);
        // An expiry out of range throws here, before the account counts as loaded, so a later
        // refresh asks again.
        setText(m_expiryText, ClockFormat::formatExpiryText(asVariant(userInfo["exp_date"])),
                &ClockStatusService::expiryTextChanged);
        m_accountLoaded = true;
    } catch (...) {
        // Nothing reaches the user; the next refresh tries again.
    }
}
