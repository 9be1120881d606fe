/*
 * Checks that ThemeController turns the identity saved in a LocalStore into the active palette,
 * and that a changed identity is announced, applied and written back. Every test has its own store
 * in a temporary folder, but the palette and the theme are process-wide, so the fixture puts the
 * brelt ones back when a test ends.
 */
#include "data/storage/LocalStore.h"
#include "ui/shell/ThemeController.h"

#include "ui/shell/AppPalette.h"
#include "ui/shell/AppTheme.h"
#include "ui/shell/PaletteHolder.h"

#include "support/StorageTestSupport.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using StorageTestSupport::run;

namespace {
class ThemeControllerTest : public ::testing::Test {
protected:
    ~ThemeControllerTest() override
    {
        PaletteHolder::setCurrent(breltPalette);
        AppTheme::instance().apply(buildAppTheme());
    }

    std::unique_ptr<ThemeController> start()
    {
        auto controller = std::make_unique<ThemeController>(*m_store);
        controller->init();
        return controller;
    }

    QTemporaryDir m_dir;
    // Declared after m_dir on purpose: members are destroyed in reverse order, so the store goes
    // before the folder it was opened in.
    std::unique_ptr<LocalStore> m_store = run(openLocalBoxes(m_dir.path()));
};

TEST_F(ThemeControllerTest, StartsFromTheStoredIdentity)
{
    const std::vector<std::pair<std::optional<QString>, ThemeIdentity>> cases{
        {std::nullopt, ThemeIdentity::brelt},
        {QStringLiteral("classic"), ThemeIdentity::classic},
        {QStringLiteral("Classic"), ThemeIdentity::brelt},
        {QString(), ThemeIdentity::brelt},
    };
    // The rounds share one store, so the case without a value has to come first, while nothing has
    // been written yet.
    for (const auto& [stored, identity] : cases) {
        if (stored)
            run(m_store->setThemeIdentity(*stored));
        // Start from the palette that is not expected, so the check passes only if the call really
        // switched it.
        PaletteHolder::setCurrent(identity == ThemeIdentity::classic ? breltPalette : classicPalette);
        ThemeController::applyStoredPalette(*m_store);
        EXPECT_EQ(PaletteHolder::current(), paletteFor(identity));

        PaletteHolder::setCurrent(identity == ThemeIdentity::classic ? breltPalette : classicPalette);
        auto controller = start();
        EXPECT_EQ(controller->identity(), identity);
        EXPECT_EQ(PaletteHolder::current(), paletteFor(identity));
    }
}

TEST_F(ThemeControllerTest, ChangingTheIdentityStoresItAndAppliesTheTheme)
{
    auto controller = start();
    int changes = 0;
    QObject::connect(controller.get(), &ThemeController::identityChanged, [&] { ++changes; });

    // An empty store already means brelt, so choosing it again emits nothing and leaves the key
    // unwritten.
    run(controller->setIdentity(ThemeIdentity::brelt));
    EXPECT_EQ(changes, 0);
    EXPECT_FALSE(m_store->metaBox().containsKey(QStringLiteral("theme_identity")));

    run(controller->setIdentity(ThemeIdentity::classic));
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(controller->identityName(), QStringLiteral("classic"));
    EXPECT_EQ(PaletteHolder::current(), classicPalette);
    EXPECT_EQ(AppTheme::instance().theme().palette, classicPalette);
    EXPECT_EQ(m_store->getThemeIdentity(), QStringLiteral("classic"));
}
} // namespace
