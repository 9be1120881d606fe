// The real program on a fresh machine, driven with the keyboard alone through its settings page:
// Arabic chosen there turns the home page right to left and is kept, English turns it back; the
// diagnostics switched on show their panel over every page and are kept for the next start.
// Screenshots of each step go to <build>/screenshots.
#include "ProgramRun.h"
#include "WindowCapture.h"

#include <gtest/gtest.h>

#include <QRect>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <optional>

namespace {
constexpr char kMetaBox[] = "kavren_meta";
constexpr char kDiagnosticsKey[] = "pref_diagnostics";

// The frame and the heading of the diagnostics panel.
const QColor kDiagnosticsAccent(0xF8, 0x71, 0x71);
constexpr int kAccentTolerance = 24;

// The settings grid covers most of the window with the card surface, the home page about half as
// much; a dialog's barrier darkens them, the splash has none.
constexpr double kSettingsGridShare = 0.5;
constexpr double kNewScreenShare = 0.2;
// Inside a focus border that stayed put: another tile's icon and label.
constexpr double kOtherTileShare = 0.02;
// Two pictures this close show a screen standing still (a clock may tick, a label scroll).
constexpr double kSettledShare = 0.002;

bool showsSettingsPage(const QImage& window)
{
    return WindowCapture::colourFraction(window, ProgramDriver::kCardSurface) > kSettingsGridShare;
}

// The home page: its tiles and the welcome panel, less of the card surface than the settings grid.
bool showsHomePage(const QImage& window)
{
    constexpr double kHomeShare = 0.2;
    return !showsSettingsPage(window) &&
           WindowCapture::colourFraction(window, ProgramDriver::kCardSurface) > kHomeShare;
}

// Where the focus border is drawn below the page's header; nothing when no control there has it.
std::optional<QRect> focusBorder(const QImage& window)
{
    constexpr int kEdgeLength = 120;
    return ProgramDriver::focusFrame(window, kEdgeLength, window.height() / 8);
}

// Which third of the window the focused control stands in: 0 left, 1 middle, 2 right.
int thirdOf(const QImage& window, const QRect& border)
{
    return std::clamp(border.center().x() * 3 / window.width(), 0, 2);
}

// The diagnostics panel stands across the top of the window: its frame's top and bottom edges are
// two long lines in its accent colour, within the upper part of the window.
bool showsDiagnosticsPanel(const QImage& window)
{
    constexpr double kEdgeShare = 0.8;
    constexpr int kMinPanelHeight = 20;
    int firstEdge = -1;
    int lastEdge = -1;
    for (int y = 0; y < window.height() / 2; ++y) {
        const QImage middle = window.copy(window.width() / 10, y, window.width() * 8 / 10, 1);
        if (WindowCapture::colourFraction(middle, kDiagnosticsAccent, kAccentTolerance) > kEdgeShare) {
            if (firstEdge < 0)
                firstEdge = y;
            lastEdge = y;
        }
    }
    return firstEdge >= 0 && lastEdge - firstEdge >= kMinPanelHeight;
}

// The mean colour of each quarter of the window across the band of the home page's destination
// tiles, left to right. The tiles and the welcome panel beside them make the row lopsided, so a
// mirrored page shows its quarters in the opposite order.
using Quarters = std::array<QColor, 4>;

Quarters tileRowQuarters(const QImage& window)
{
    Quarters quarters;
    const int top = window.height() * 17 / 100;
    const int height = window.height() / 4;
    const int width = window.width() / 4;
    for (int q = 0; q < 4; ++q) {
        qint64 red = 0, green = 0, blue = 0;
        for (int y = top; y < top + height; ++y) {
            for (int x = q * width; x < (q + 1) * width; ++x) {
                const QRgb pixel = window.pixel(x, y);
                red += qRed(pixel);
                green += qGreen(pixel);
                blue += qBlue(pixel);
            }
        }
        const qint64 count = qint64(width) * height;
        quarters[q] = QColor(int(red / count), int(green / count), int(blue / count));
    }
    return quarters;
}

double colourDistance(const QColor& a, const QColor& b)
{
    return std::hypot(a.red() - b.red(), a.green() - b.green(), a.blue() - b.blue());
}

// How far apart two home pages are, quarter by quarter, as they stand or with one mirrored.
double quartersApart(const Quarters& a, const Quarters& b, bool mirrored)
{
    double total = 0;
    for (int q = 0; q < 4; ++q)
        total += colourDistance(a[q], b[mirrored ? 3 - q : q]);
    return total / 4;
}

class SettingsRun : public ProgramRun {
protected:
    // Until the window shows what the test wants and stands still; that picture is handed back.
    bool waitForSettled(const std::function<bool(const QImage&)>& isShown, QImage* shown = nullptr)
    {
        QImage last;
        return m_driver.waitForScreen(
            [&](const QImage& image) {
                const bool still =
                    !last.isNull() && WindowCapture::differenceFraction(image, last) < kSettledShare;
                last = image;
                return still && isShown(image);
            },
            ProgramDriver::kStepTimeoutMs, shown);
    }

    // Until a new screen of that kind has taken the place of the one before and stands still (pages
    // slide in).
    bool waitForNewScreen(const QImage& before, bool (*isShown)(const QImage&), QImage* shown)
    {
        return waitForSettled(
            [&](const QImage& image) {
                return isShown(image) && WindowCapture::differenceFraction(image, before) > kNewScreenShare;
            },
            shown);
    }

    // From the home page with the focus on its first tile: down to the settings tile, then in.
    bool openSettings(const QImage& home, QImage* settings)
    {
        return m_driver.press(XcbKeyboard::kDown, 2) && m_driver.press(XcbKeyboard::kReturn) &&
               waitForNewScreen(home, showsSettingsPage, settings);
    }

    // Presses the key and waits until the focus border has moved from where it was (or shows at
    // all) and stands still; where it stands then is handed back. A grid that scrolls to keep the
    // focused tile in the middle leaves the border where it was, with another tile inside it.
    bool moveFocus(uint32_t key, QRect* border)
    {
        const QImage beforeImage = m_driver.screenshot();
        const std::optional<QRect> before = focusBorder(beforeImage);
        std::optional<QRect> now;
        const bool moved = m_driver.press(key) && waitForSettled([&](const QImage& image) {
                               now = focusBorder(image);
                               if (!now)
                                   return false;
                               if (!before || now->center() != before->center())
                                   return true;
                               return WindowCapture::differenceFraction(image.copy(*now),
                                                                        beforeImage.copy(*now)) > kOtherTileShare;
                           });
        if (moved)
            *border = *now;
        return moved;
    }

    // Presses the keys in turn, each moving the focus; where it stands at the end is handed back.
    bool moveFocus(std::initializer_list<uint32_t> keys, QRect* border)
    {
        for (uint32_t key : keys) {
            if (!moveFocus(key, border))
                return false;
        }
        return true;
    }

    // Back from a settings page to the home page standing still.
    bool backHome(const QImage& settings, QImage* home)
    {
        return m_driver.press(XcbKeyboard::kEscape) && waitForNewScreen(settings, showsHomePage, home);
    }

    // Until the settings page shows, no dialog over it, with the focus in that third of the window.
    bool waitForSettingsFocusedIn(int third, QImage* shown)
    {
        return waitForSettled(
            [&](const QImage& image) {
                const std::optional<QRect> border = focusBorder(image);
                return showsSettingsPage(image) && border && thirdOf(image, *border) == third;
            },
            shown);
    }

    // Opens the tile with the focus, whose choice dialog shows (the page darkens behind it, the rows
    // stand in the middle of the window) with the focus on its current row; photographs it, moves
    // the focus one row up or down with the key and chooses that row.
    bool chooseInDialog(uint32_t key, const QString& shotName)
    {
        std::optional<QRect> current;
        const bool shown = m_driver.press(XcbKeyboard::kReturn) && waitForSettled([&](const QImage& image) {
                               current = focusBorder(image);
                               return !showsSettingsPage(image) && current && thirdOf(image, *current) == 1;
                           });
        if (!shown)
            return false;
        m_driver.saveScreenshot(shotName);
        QRect chosen;
        if (!moveFocus(key, &chosen))
            return false;
        const bool movedDown = chosen.center().y() > current->center().y();
        return movedDown == (key == XcbKeyboard::kDown) && m_driver.press(XcbKeyboard::kReturn);
    }

    enum class Language { english, arabic };

    // From the home page into the settings, along the grid's second row to its first tile, the
    // language (at the left while the page is in English, at the right in Arabic), and in its dialog
    // the other language: Arabic is listed below English. The page stays and lays itself out for the new language
    // at once, the focus back on the language tile at its row's new start; the choice is stored. Then back home,
    // whose picture is handed back.
    void switchLanguage(const QImage& home, Language to, QImage* homeAfter)
    {
        const bool toArabic = to == Language::arabic;
        const QString name = QLatin1String(toArabic ? "ar" : "en");
        const QString shot = "language-to-" + name + "-";
        QImage settings;
        ASSERT_TRUE(openSettings(home, &settings))
            << "no settings page; see " << m_driver.saveScreenshot(shot + "settings-missing").toStdString();
        m_driver.saveScreenshot(shot + "1-settings");
        // From the header's first button down into the grid's last column, then along the row.
        const uint32_t alongRow = toArabic ? XcbKeyboard::kLeft : XcbKeyboard::kRight;
        QRect border;
        ASSERT_TRUE(moveFocus({XcbKeyboard::kDown, XcbKeyboard::kDown, alongRow, alongRow}, &border))
            << "the focus did not walk the grid; see "
            << m_driver.saveScreenshot(shot + "walk-missing").toStdString();
        EXPECT_EQ(thirdOf(settings, border), toArabic ? 0 : 2) << "where the language tile stood";

        ASSERT_TRUE(chooseInDialog(toArabic ? XcbKeyboard::kDown : XcbKeyboard::kUp, shot + "2-dialog"))
            << "the language was not chosen in its dialog; see "
            << m_driver.saveScreenshot(shot + "dialog-missing").toStdString();
        QImage settingsAfter;
        ASSERT_TRUE(waitForSettingsFocusedIn(toArabic ? 2 : 0, &settingsAfter))
            << "the settings page did not turn with the focus on the language tile; see "
            << m_driver.saveScreenshot(shot + "turned-missing").toStdString();
        m_driver.saveScreenshot(shot + "3-settings-turned");
        EXPECT_TRUE(m_driver.waitUntil([&] { return m_driver.storedLanguage() == name; }))
            << "stored: " << m_driver.storedLanguage().toStdString();

        ASSERT_TRUE(backHome(settingsAfter, homeAfter))
            << "no home page after the settings; see "
            << m_driver.saveScreenshot(shot + "home-missing").toStdString();
        m_driver.saveScreenshot(shot + "4-home");
    }
};
} // namespace

TEST_F(SettingsRun, ArabicChosenInTheSettingsMirrorsHomeAndIsKeptUntilEnglishIsChosen)
{
    QImage signedIn;
    ASSERT_TRUE(m_driver.signInToHome("demo", "demo", &signedIn))
        << "no home page; see " << m_driver.saveScreenshot("settings-home-missing").toStdString();
    QImage homeEn;
    ASSERT_TRUE(waitForSettled(showsHomePage, &homeEn));
    m_driver.saveScreenshot("language-home");

    QImage homeAr;
    ASSERT_NO_FATAL_FAILURE(switchLanguage(homeEn, Language::arabic, &homeAr));
    QImage homeEnAgain;
    ASSERT_NO_FATAL_FAILURE(switchLanguage(homeAr, Language::english, &homeEnAgain));

    // The Arabic home page is the English one mirrored; the last one stands as the first did.
    const Quarters first = tileRowQuarters(homeEn);
    const Quarters arabic = tileRowQuarters(homeAr);
    const Quarters last = tileRowQuarters(homeEnAgain);
    EXPECT_LT(quartersApart(last, arabic, true), quartersApart(last, arabic, false) / 2)
        << "as they stand " << quartersApart(last, arabic, false) << ", mirrored "
        << quartersApart(last, arabic, true);
    EXPECT_LT(quartersApart(first, last, false), quartersApart(first, last, true) / 2)
        << "as they stand " << quartersApart(first, last, false) << ", mirrored "
        << quartersApart(first, last, true);

    ASSERT_TRUE(m_driver.closeWindow())
        << "no clean end after its window was closed (exit " << m_driver.exitCode() << ")";
}

TEST_F(SettingsRun, DiagnosticsSwitchedOnShowTheirPanelAndAreKeptForTheNextStart)
{
    QImage home;
    ASSERT_TRUE(m_driver.signInToHome("demo", "demo", &home))
        << "no home page; see " << m_driver.saveScreenshot("diagnostics-home-missing").toStdString();
    ASSERT_TRUE(waitForSettled(showsHomePage, &home));
    QImage settings;
    ASSERT_TRUE(openSettings(home, &settings))
        << "no settings page; see " << m_driver.saveScreenshot("diagnostics-settings-missing").toStdString();
    m_driver.saveScreenshot("diagnostics-01-settings");
    ASSERT_FALSE(showsDiagnosticsPanel(settings)) << "diagnostics are off on a fresh installation";

    // Down the right column to the last row on screen, then along it to its first tile.
    QRect border;
    for (int row = 0; row < 7; ++row)
        ASSERT_TRUE(moveFocus(XcbKeyboard::kDown, &border))
            << "the focus stopped at row " << row << "; see "
            << m_driver.saveScreenshot("diagnostics-walk-missing").toStdString();
    ASSERT_TRUE(moveFocus({XcbKeyboard::kLeft, XcbKeyboard::kLeft}, &border));
    const QRect diagnosticsTile = border;
    m_driver.saveScreenshot("diagnostics-02-tile");

    // Off is current and has the focus; on is the row above it.
    ASSERT_TRUE(chooseInDialog(XcbKeyboard::kUp, "diagnostics-03-dialog"))
        << "on was not chosen in a diagnostics dialog; see "
        << m_driver.saveScreenshot("diagnostics-dialog-missing").toStdString();

    // The panel lies over the settings page, whose tile has the focus again.
    QImage withPanel;
    ASSERT_TRUE(waitForSettled([](const QImage& image) { return showsDiagnosticsPanel(image); }, &withPanel))
        << "no diagnostics panel; see " << m_driver.saveScreenshot("diagnostics-panel-missing").toStdString();
    m_driver.saveScreenshot("diagnostics-04-panel");
    std::optional<QRect> refocused;
    EXPECT_TRUE(m_driver.waitForScreen([&](const QImage& image) {
        refocused = focusBorder(image);
        return refocused && (refocused->center() - diagnosticsTile.center()).manhattanLength() < 4;
    })) << "the focus did not come back to the diagnostics tile; see "
        << m_driver.saveScreenshot("diagnostics-focus-missing").toStdString();
    EXPECT_TRUE(m_driver.waitForStoredValue(kMetaBox, kDiagnosticsKey, true));

    // Started again, the program opens on the home page with the panel over it.
    std::string error;
    ASSERT_TRUE(m_driver.restart(&error)) << error;
    QImage restarted;
    EXPECT_TRUE(waitForSettled(
        [](const QImage& image) { return showsHomePage(image) && showsDiagnosticsPanel(image); }, &restarted))
        << "no diagnostics panel after a restart; see "
        << m_driver.saveScreenshot("diagnostics-restart-missing").toStdString();
    m_driver.saveScreenshot("diagnostics-05-restarted");

    ASSERT_TRUE(m_driver.closeWindow())
        << "no clean end after its window was closed (exit " << m_driver.exitCode() << ")";
}
