/*
 * Loads the stored theme identity at start-up and on a change runs it through identity, palette,
 * storage and applied theme, in that order.
 */
#include "ui/shell/ThemeController.h"

#include "data/storage/LocalStore.h"

#include "ui/shell/AppPalette.h"
#include "ui/shell/AppTheme.h"
#include "ui/shell/PaletteHolder.h"

ThemeController::ThemeController(LocalStore& store, QObject* parent) : LifecycleObject(parent), m_store(store) {}

void ThemeController::applyStoredPalette(const LocalStore& store)
{
    PaletteHolder::setCurrent(paletteFor(parseThemeIdentity(store.getThemeIdentity())));
}

void ThemeController::onInit()
{
    // Text other than "classic" parses to brelt, which m_identity starts as, so only a stored
    // "classic" raises the signal on the first run.
    const ThemeIdentity stored = parseThemeIdentity(m_store.getThemeIdentity());
    if (stored != m_identity) {
        m_identity = stored;
        Q_EMIT identityChanged();
    }
    PaletteHolder::setCurrent(paletteFor(m_identity));
}

QCoro::Task<> ThemeController::setIdentity(ThemeIdentity identity)
{
    if (identity == m_identity)
        co_return;
    // Set before the write suspends, so a repeated call with the same identity returns at once.
    m_identity = identity;
    Q_EMIT identityChanged();
    PaletteHolder::setCurrent(paletteFor(identity));
    co_await m_store.setThemeIdentity(themeIdentityName(identity));
    // Views bind to the applied theme, so applying it repaints them with the new palette.
    AppTheme::instance().apply(buildAppTheme());
}
