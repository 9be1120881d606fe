/*
 * Shows the settings dialogs and carries out what the user picks. showChoiceDialog() and confirm()
 * open a QML page on the overlay and turn its answer into a value or a yes; the functions around
 * them supply the texts, the current value and the action. Preference choices are handed to the
 * controller's boundary without being waited for, while confirmed actions are awaited and report
 * when done. The controller comes by reference but may be destroyed while a dialog is open, so
 * functions that need it afterwards take a QPointer before the wait.
 */
#include "ui/settings/SettingsDialogs.h"

#include "ui/settings/SettingsController.h"

#include "data/library/LibraryService.h"
#include "data/parental/ParentalService.h"
#include "data/preferences/PreferencesService.h"
#include "data/session/SessionService.h"
#include "data/storage/LocalStore.h"
#include "platform/i18n/Translator.h"
#include "platform/navigation/Navigator.h"
#include "platform/navigation/OverlayHost.h"
#include "platform/registry/ServiceRegistry.h"
#include "player/EngineFallbackRegistry.h"
#include "ui/shell/AppPalette.h"
#include "ui/shell/FixedColors.h"
#include "ui/shell/PaletteHolder.h"
#include "ui/shell/RouteNames.h"
#include "ui/shell/ThemeController.h"

#include <QPointer>
#include <QStringList>
#include <QUrl>
#include <QVariantMap>

namespace {
QUrl dialogPage(const char* file)
{
    return QUrl(QStringLiteral("qrc:/Brelt/ui/settings/") + QLatin1String(file));
}

QString t(const char* key)
{
    return translate(QString::fromLatin1(key));
}

ChoiceOption option(QVariant value, const char* labelKey)
{
    return ChoiceOption{std::move(value), t(labelKey)};
}

// Runs a write without waiting for it, at the page's boundary when the page is still there.
void startWrite(const QPointer<SettingsController>& controller, QCoro::Task<> write, const QString& tag)
{
    if (controller)
        controller->runAtBoundary(std::move(write), tag);
}

// Filled by position in the callers, so the order of the fields matters. The title is either a key
// to translate or, when titleKey is null, a text used as it stands. The message and button keys
// must be given, as t() takes them unchecked.
struct Confirmation {
    const char* titleKey = nullptr;
    QString title;
    const char* messageKey;
    const char* cancelKey;
    const char* confirmKey;
    QColor confirmColour;
    // The clear-history dialog puts the focus on its destructive button; the alerts on cancel.
    bool confirmFocused = false;
};

QCoro::Task<bool> confirm(Confirmation confirmation)
{
    const QVariantMap properties{
        {QStringLiteral("title"), confirmation.titleKey ? t(confirmation.titleKey) : confirmation.title},
        {QStringLiteral("message"), t(confirmation.messageKey)},
        {QStringLiteral("cancelLabel"), t(confirmation.cancelKey)},
        {QStringLiteral("confirmLabel"), t(confirmation.confirmKey)},
        {QStringLiteral("confirmColor"), confirmation.confirmColour},
        {QStringLiteral("confirmFocused"), confirmation.confirmFocused},
    };
    const QVariant answer =
        co_await OverlayHost::instance().showDialog(dialogPage("ConfirmDialog.qml"), properties);
    // An invalid answer converts to false, so a dialog that returns nothing counts as cancelled.
    co_return answer.toBool();
}

// Options and the current value both go through here as plain ints, so that currentIndex()
// compares like with like and the callbacks can cast toInt() back to the enum.
QVariant enumValue(int value)
{
    return QVariant(value);
}
} // namespace

// Finds the row to mark as chosen. With the automatic-update values 0, -1, 1, 2, 7 a current 7
// gives row 4, while a 3 matches nothing and gives -1. Among equal values the first row wins.
int SettingsDialogs::currentIndex(const QList<ChoiceOption>& options, const QVariant& current)
{
    for (qsizetype row = 0; row < options.size(); ++row) {
        if (options.at(row).value == current)
            return int(row);
    }
    return -1;
}

QCoro::Task<> SettingsDialogs::showChoiceDialog(QString title, QList<ChoiceOption> options,
                                                std::function<void(const QVariant&)> onSelected, QVariant current)
{
    // The page gets the labels alone, in the order of the options, and answers with a row number.
    // The options are a by-value parameter, so they are still here after the wait to turn that row
    // into a value.
    QStringList labels;
    for (const ChoiceOption& choice : std::as_const(options))
        labels.append(choice.label);
    const QVariantMap properties{{QStringLiteral("title"), title},
                                 {QStringLiteral("labels"), labels},
                                 {QStringLiteral("currentIndex"), currentIndex(options, current)}};
    const QVariant answer =
        co_await OverlayHost::instance().showDialog(dialogPage("ChoiceDialog.qml"), properties);
    bool isRow = false;
    const int row = answer.toInt(&isRow);
    // toInt() gives 0 for an answer that is no number, which would read as the first row; isRow
    // rules that out. A row outside the list is dropped too.
    if (!answer.isValid() || !isRow || row < 0 || row >= options.size())
        co_return;
    // Called directly, before this task finishes, which showLanguageDialog() relies on.
    if (onSelected)
        onSelected(options.at(row).value);
}

QCoro::Task<> SettingsDialogs::showTimeFormatDialog(SettingsController& controller)
{
    PreferencesService* preferences = controller.preferences();
    if (!preferences)
        co_return;
    // Taken while the reference is still valid; the callback runs after the dialog, when the page
    // may have gone.
    const QPointer<SettingsController> owner(&controller);
    co_await showChoiceDialog(
        t("settings.time_format"),
        {option(enumValue(int(TimeFormatPref::h12)), "settings.time_12h"),
         option(enumValue(int(TimeFormatPref::h24)), "settings.time_24h")},
        [owner, preferences](const QVariant& value) {
            startWrite(owner, preferences->setTimeFormat(TimeFormatPref(value.toInt())),
                       QStringLiteral("time format"));
        },
        enumValue(int(preferences->timeFormat())));
}

QCoro::Task<> SettingsDialogs::showAutoUpdateDialog(SettingsController& controller)
{
    PreferencesService* preferences = controller.preferences();
    if (!preferences)
        co_return;
    const QPointer<SettingsController> owner(&controller);
    // The values go to setAutoUpdateDays() as they are: 1, 2 and 7 are numbers of days, while 0
    // and -1 are special choices with labels of their own.
    co_await showChoiceDialog(
        t("settings.automatic"),
        {option(0, "settings.auto_off"), option(-1, "settings.auto_every"), option(1, "settings.auto_1d"),
         option(2, "settings.auto_2d"), option(7, "settings.auto_1w")},
        [owner](const QVariant& value) {
            // This test is needed although startWrite() makes one too: the argument calls a method
            // on owner before startWrite() is entered.
            if (owner)
                startWrite(owner, owner->setAutoUpdateDays(value.toInt()), QStringLiteral("automatic update"));
        },
        preferences->autoUpdateDays());
}

QCoro::Task<> SettingsDialogs::showAutoplayNextDialog(SettingsController& controller)
{
    PreferencesService* preferences = controller.preferences();
    if (!preferences)
        co_return;
    const QPointer<SettingsController> owner(&controller);
    co_await showChoiceDialog(
        t("settings.autoplay_next"), {option(true, "settings.on"), option(false, "settings.off")},
        [owner, preferences](const QVariant& value) {
            startWrite(owner, preferences->setAutoplayNext(value.toBool()), QStringLiteral("autoplay next"));
        },
        preferences->autoplayNext());
}

QCoro::Task<> SettingsDialogs::showVideoDecodingDialog(SettingsController& controller)
{
    PreferencesService* preferences = controller.preferences();
    if (!preferences)
        co_return;
    const QPointer<SettingsController> owner(&controller);
    co_await showChoiceDialog(
        t("settings.video_decoding"),
        {option(enumValue(int(VideoDecodingPref::auto_)), "video_decoding.auto"),
         option(enumValue(int(VideoDecodingPref::software)), "video_decoding.software")},
        [owner, preferences](const QVariant& value) {
            startWrite(owner, preferences->setVideoDecoding(VideoDecodingPref(value.toInt())),
                       QStringLiteral("video decoding"));
        },
        enumValue(int(preferences->videoDecoding())));
}

namespace {
// The hint waits for the write, so a write that throws shows none; switching off shows none
// either. The service is passed in, so the controller isn't needed once this runs.
QCoro::Task<> setDiagnosticsThenHint(PreferencesService* preferences, bool on)
{
    co_await preferences->setDiagnostics(on);
    if (on)
        SettingsDialogs::showBottomToast(translate(QStringLiteral("diagnostics.hint")));
}
} // namespace

QCoro::Task<> SettingsDialogs::showDiagnosticsDialog(SettingsController& controller)
{
    PreferencesService* preferences = controller.preferences();
    if (!preferences)
        co_return;
    const QPointer<SettingsController> owner(&controller);
    co_await showChoiceDialog(
        t("settings.diagnostics"), {option(true, "diagnostics.on"), option(false, "diagnostics.off")},
        [owner, preferences](const QVariant& value) {
            startWrite(owner, setDiagnosticsThenHint(preferences, value.toBool()), QStringLiteral("diagnostics"));
        },
        preferences->diagnostics());
}

QCoro::Task<> SettingsDialogs::showThemeDialog()
{
    ThemeController* theme = ServiceRegistry::instance().find<ThemeController>();
    if (!theme)
        co_return;
    // The order here is the order of the rows, so the row in the answer indexes this array
    // directly.
    const ThemeIdentity identities[] = {ThemeIdentity::brelt, ThemeIdentity::classic};
    QVariantList rows;
    int current = -1;
    for (const ThemeIdentity identity : identities) {
        const AppPalette palette = paletteFor(identity);
        // Read before the append, so the size is the index of the row about to be added: with
        // classic active, one row exists already and current becomes 1.
        if (identity == theme->identity())
            current = int(rows.size());
        rows.append(QVariantMap{{QStringLiteral("label"), translate(identity == ThemeIdentity::classic
                                                                        ? QStringLiteral("settings.theme_classic")
                                                                        : QStringLiteral("settings.theme_brelt"))},
                                {QStringLiteral("swatches"),
                                 QVariantList{palette.primary(), palette.accent(), palette.gradientEnd()}}});
    }
    const QVariantMap properties{{QStringLiteral("title"), t("settings.theme")},
                                 {QStringLiteral("rows"), rows},
                                 {QStringLiteral("currentIndex"), current}};
    // Watches the theme controller while the dialog is open; its loss is treated like a dialog
    // closed without a choice.
    const QPointer<ThemeController> alive(theme);
    const QVariant answer = co_await OverlayHost::instance().showDialog(dialogPage("ThemeDialog.qml"), properties);
    bool isRow = false;
    const int row = answer.toInt(&isRow);
    if (!answer.isValid() || !isRow || row < 0 || row >= int(std::size(identities)) || !alive)
        co_return;
    co_await theme->setIdentity(identities[row]);
}

QCoro::Task<> SettingsDialogs::showLanguageDialog()
{
    // The callback fills this local by reference, which works because the dialog is awaited in
    // this same frame. It stays empty when nothing is picked, and the language is then left alone.
    QString chosen;
    // Each language is named in its own script and not translated, so its readers can find it
    // whatever the current language.
    co_await showChoiceDialog(
        t("settings.change_language"),
        {ChoiceOption{QStringLiteral("en"), QStringLiteral("English")},
         ChoiceOption{QStringLiteral("ar"), QStringLiteral("العربية")}},
        [&chosen](const QVariant& value) { chosen = value.toString(); }, Translator::instance().language());
    if (!chosen.isEmpty())
        co_await applyLanguage(chosen);
}

QCoro::Task<> SettingsDialogs::applyLanguage(QString code)
{
    // The translator re-evaluates every text and the root view mirrors with it, at once.
    Translator::instance().setLanguage(code);
    // Makes this a coroutine, although nothing here waits.
    co_return;
}

QCoro::Task<> SettingsDialogs::confirmResetPlayer(SettingsController& controller)
{
    const QPointer<SettingsController> owner(&controller);
    const bool confirmed = co_await confirm({"settings.reset_player",
                                             {},
                                             "settings.reset_player_confirm",
                                             "settings.delete_cancel",
                                             "settings.reset_player_yes",
                                             PaletteHolder::current().accent()});
    // The page can go away while the question is up; the reset is then dropped, even if it was
    // confirmed.
    if (confirmed && owner)
        co_await resetPlayerAndNotify(*owner);
}

QCoro::Task<> SettingsDialogs::resetPlayerAndNotify(SettingsController& controller)
{
    // The controller is read before the first wait and not after it, so it may go away while the
    // settings are written.
    PreferencesService* preferences = controller.preferences();
    if (preferences)
        co_await preferences->resetPlayerSettings();
    // Done even without a preferences service, but not when the write above throws; the toast is
    // then skipped as well.
    EngineFallbackRegistry::instance().reset();
    showBottomToast(t("settings.reset_player_done"), kResetDoneMs);
}

QCoro::Task<> SettingsDialogs::confirmClearHistory(SettingsController& controller, MediaKind kind, QString title)
{
    const QPointer<SettingsController> owner(&controller);
    // The title is the tile's own translated label, so the key is null; the last value puts the
    // focus on the clear button.
    const bool confirmed = co_await confirm({nullptr, title, "settings.clear_confirm", "settings.cancel",
                                             "settings.clear", QColor(FixedColors::kDanger), true});
    if (confirmed && owner)
        co_await clearHistoryAndNotify(*owner, kind);
}

QCoro::Task<> SettingsDialogs::clearHistoryAndNotify(SettingsController& controller, MediaKind kind)
{
    LibraryService* library = controller.library();
    if (!library)
        co_return;
    co_await library->clearHistory(kind);
    // Reached after the clear has finished, so a failure goes to the caller without this message.
    OverlayHost::instance().showNotice(t("settings.clear_history_section"), t("settings.history_cleared"));
}

QCoro::Task<> SettingsDialogs::confirmDeleteAllData(SettingsController& controller)
{
    const QPointer<SettingsController> owner(&controller);
    const bool confirmed = co_await confirm({"settings.delete_data",
                                             {},
                                             "settings.delete_confirm",
                                             "settings.delete_cancel",
                                             "settings.delete_confirm_yes",
                                             QColor(FixedColors::kDanger)});
    if (confirmed && owner)
        co_await deleteAllDataAndExit(*owner);
}

QCoro::Task<> SettingsDialogs::deleteAllDataAndExit(SettingsController& controller)
{
    // The steps run one after another and an exception from one skips the rest, so the sign-in
    // page and the closing notice wait until the deletions have ended without throwing. A service
    // that isn't found is passed over. The controller is used just here, before the first wait.
    SessionService* sessions = controller.sessions();
    if (sessions)
        co_await sessions->deleteDeviceData();
    // The PIN and locks belong to the deleted playlists as well.
    if (ParentalService* parental = ServiceRegistry::instance().find<ParentalService>())
        co_await parental->deleteAllEntries();
    // SQLite keeps deleted rows in free pages and in its log until the file is rewritten.
    if (LocalStore* store = ServiceRegistry::instance().find<LocalStore>())
        co_await store->compactBoxes();
    // Replaces all pages instead of pushing, so there is no way back to one that was showing the
    // deleted data.
    if (Navigator* navigator = Navigator::instance())
        navigator->replaceAll(RouteNames::kLogin);
    OverlayHost::instance().showNotice(t("settings.delete_data"), t("settings.delete_done"));
}

void SettingsDialogs::showBottomToast(const QString& message, int durationMs)
{
    OverlayHost& overlays = OverlayHost::instance();
    // The notice is dismissed first, so the toast does not share the overlay with an older
    // message.
    overlays.dismissNotice();
    overlays.showToast(message, durationMs);
}

// Passed as a callback by SettingsController::openBackendPage(); it uses no controller, so it can
// run after the page has closed.
void SettingsDialogs::notifyPageUnavailable()
{
    OverlayHost::instance().showNotice(t("nav.settings"), t("common.no_information"));
}
