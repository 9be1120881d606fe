/*
 * Turns the stored device type into a TV or phone choice and, on continue, writes the choice back
 * before moving to the home page. startContinue launches continueSetup without waiting for it.
 * With no preferences service registered, TV stays preselected and continuing only navigates.
 */
#include "ui/login/DeviceTypeScreenState.h"

#include "ui/shell/RouteNames.h"
#include "data/preferences/PreferencesService.h"
#include "platform/async/Spawn.h"
#include "platform/navigation/Navigator.h"
#include "platform/registry/ServiceRegistry.h"

#include <QPointer>

#include <cmath>

using BreltPreferences::DeviceTypePref;

DeviceTypeScreenState::DeviceTypeScreenState(QObject* parent)
    : QObject(parent), m_preferences(ServiceRegistry::instance().find<PreferencesService>())
{
    // Any stored type except mobile selects TV, so stb does too.
    if (m_preferences)
        m_tvSelected = m_preferences->deviceType() != DeviceTypePref::mobile;
}

void DeviceTypeScreenState::setTvSelected(bool selected)
{
    if (m_tvSelected == selected)
        return;
    m_tvSelected = selected;
    Q_EMIT tvSelectedChanged();
}

bool DeviceTypeScreenState::sideBySide(qreal availableWidth)
{
    // An infinite width counts as wide; otherwise 560 fits side by side and 559 does not.
    return std::isinf(availableWidth) || availableWidth >= kSideBySideWidth;
}

void DeviceTypeScreenState::startContinue()
{
    spawn(continueSetup(), QStringLiteral("device-type"));
}

QCoro::Task<> DeviceTypeScreenState::continueSetup()
{
    if (m_continuing)
        co_return;
    // Set before the first wait and not reset afterwards, which is what makes repeated calls
    // return early.
    m_continuing = true;
    Q_EMIT continuingChanged();
    // The page never offers a set-top box, but choosing TV keeps one that was set.
    PreferencesService* preferences = m_preferences;
    DeviceTypePref type = DeviceTypePref::mobile;
    if (m_tvSelected)
        type = preferences && preferences->deviceType() == DeviceTypePref::stb ? DeviceTypePref::stb
                                                                               : DeviceTypePref::tv;
    if (preferences) {
        co_await preferences->setDeviceType(type);
    }
    // The page (and this state with it) goes away with the move.
    if (Navigator* navigator = Navigator::instance())
        navigator->replaceAll(RouteNames::kHome);
}
