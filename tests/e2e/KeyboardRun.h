#pragma once

#include "ProgramRun.h"
#include "WindowCapture.h"

#include <QPainter>

#include <functional>
#include <string>

// A run that walks the program key by key: each key pressed, then waited on until what it changed
// stands still on screen, so the next key lands on the screen the test expects.
class KeyboardRun : public ProgramRun {
protected:
    static constexpr double kNewScreenShare = 0.2;
    // A focus frame that moves from one control to another changes at least this much of the window.
    static constexpr double kFocusMoveShare = 0.0002;
    // Two pictures in a row this close: nothing moves any more (a text cursor may still blink).
    static constexpr double kStillShare = 0.00015;

    // The clock in the top right corner ticks every second: pictures are compared without it.
    static QImage withoutClock(QImage image)
    {
        QPainter painter(&image);
        painter.fillRect(image.width() * 3 / 4, 0, image.width() / 4, image.height() / 7, Qt::black);
        return image;
    }

    // Until the picture satisfies the test and stands still, clock aside; that picture is handed back.
    bool waitForStill(const std::function<bool(const QImage&)>& isShown, QImage* shown = nullptr)
    {
        QImage last;
        return m_driver.waitForScreen(
            [&](const QImage& image) {
                const QImage now = withoutClock(image);
                const bool still = !last.isNull() && WindowCapture::differenceFraction(now, last) < kStillShare;
                last = now;
                return still && isShown(image);
            },
            ProgramDriver::kStepTimeoutMs, shown);
    }
    // ...and differs from the picture before by more than this share (any still picture when there
    // is none before).
    bool settleFrom(const QImage& before, double share, QImage* shown = nullptr)
    {
        const QImage from = before.isNull() ? before : withoutClock(before);
        return waitForStill(
            [&](const QImage& image) {
                return from.isNull() || WindowCapture::differenceFraction(withoutClock(image), from) > share;
            },
            shown);
    }
    // Presses the key and waits until what it changed stands on screen.
    bool step(uint32_t key, double share = kFocusMoveShare, QImage* shown = nullptr)
    {
        const QImage before = m_driver.screenshot();
        return m_driver.press(key) && settleFrom(before, share, shown);
    }
    bool steps(uint32_t key, int times)
    {
        for (int i = 0; i < times; ++i) {
            if (!step(key))
                return false;
        }
        return true;
    }
    bool typeAndSettle(const std::string& text)
    {
        const QImage before = m_driver.screenshot();
        return m_driver.type(text) && settleFrom(before, kFocusMoveShare);
    }
    // The picture's path for a failure's message. A step that failed because the program had gone
    // leaves no window to take: the message says how it ended instead.
    std::string shot(const char* name)
    {
        const QString path = m_driver.saveScreenshot(QString::fromLatin1(name));
        if (!path.isEmpty())
            return path.toStdString();
        const std::string ended = m_driver.endDescription();
        return ended.empty() ? "no screenshot" : "no screenshot: " + ended;
    }

    // Signed in to the fake provider, on the home page standing still.
    bool homeOfFirstAccount(QImage* home = nullptr)
    {
        QImage signedIn;
        return m_driver.signInToHome("demo", "demo", &signedIn) && settleFrom({}, 0, home);
    }
};
