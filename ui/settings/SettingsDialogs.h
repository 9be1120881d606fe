#pragma once

#include "ui/settings/ChoiceOption.h"

#include "data/library/MediaKind.h"

#include <QList>
#include <QVariant>

#include <qcoro/qcorotask.h>

#include <functional>

class SettingsController;

// The settings page's dialogs: the single-choice dialog and the choices built on it, the theme
// and language choices, the three confirmations with their actions, and the notices they end in.
// Each dialog reads the current value when it opens; a dismissed dialog changes nothing.
class SettingsDialogs {
public:
    static constexpr int kResetDoneMs = 2600;

    // The row of the option equal to the current value; -1 when none is.
    static int currentIndex(const QList<ChoiceOption>& options, const QVariant& current);

    // Returns once the dialog has closed; a choice is handed to onSelected, which is not waited for.
    static QCoro::Task<> showChoiceDialog(QString title, QList<ChoiceOption> options,
                                          std::function<void(const QVariant&)> onSelected, QVariant current);

    static QCoro::Task<> showTimeFormatDialog(SettingsController& controller);
    static QCoro::Task<> showAutoUpdateDialog(SettingsController& controller);
    static QCoro::Task<> showAutoplayNextDialog(SettingsController& controller);
    static QCoro::Task<> showVideoDecodingDialog(SettingsController& controller);
    static QCoro::Task<> showDiagnosticsDialog(SettingsController& controller);

    static QCoro::Task<> showThemeDialog();
    static QCoro::Task<> showLanguageDialog();
    // Switches the interface language; the current one changes nothing.
    static QCoro::Task<> applyLanguage(QString code);

    static QCoro::Task<> confirmResetPlayer(SettingsController& controller);
    static QCoro::Task<> resetPlayerAndNotify(SettingsController& controller);
    static QCoro::Task<> confirmClearHistory(SettingsController& controller, MediaKind kind, QString title);
    static QCoro::Task<> clearHistoryAndNotify(SettingsController& controller, MediaKind kind);
    static QCoro::Task<> confirmDeleteAllData(SettingsController& controller);
    static QCoro::Task<> deleteAllDataAndExit(SettingsController& controller);

    // Closes any notice or toast, then shows the message alone at the bottom.
    static void showBottomToast(const QString& message, int durationMs = 3600);
    static void notifyPageUnavailable();
};
