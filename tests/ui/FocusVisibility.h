#pragma once

#include "QmlScene.h"

#include <QAbstractAnimation>
#include <QKeySequence>
#include <QQuickItem>
#include <QQuickWindow>
#include <QRegularExpression>
#include <QSet>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <ostream>
#include <string>

// The windows every page is walked in: the smallest the program allows and full HD, in English
// and in Arabic (mirrored).
struct FocusWalkWindow {
    const char* language;
    QSize size;
};

inline std::string focusWalkLabel(const ::testing::TestParamInfo<FocusWalkWindow>& info)
{
    return std::string(info.param.language) + "_" + std::to_string(info.param.size.width()) + "x" +
           std::to_string(info.param.size.height());
}

inline void PrintTo(const FocusWalkWindow& window, std::ostream* os)
{
    *os << window.language << " " << window.size.width() << "x" << window.size.height();
}

inline auto focusWalkWindows()
{
    return ::testing::Values(FocusWalkWindow{"en", {900, 540}}, FocusWalkWindow{"ar", {900, 540}},
                             FocusWalkWindow{"en", {1920, 1080}}, FocusWalkWindow{"ar", {1920, 1080}});
}

// Walks a page by Tab, Shift+Tab and the arrows, and after every key checks that the focused
// control can be seen: shown, and its focus frame (the box of the tile that draws the focus, grown
// by its focus scale) inside the window and inside every ancestor that clips. Geometry only: what
// the items say of themselves, not pixels. Before each check the page is let settle (scrolls and
// the focus grow done), so a check never catches a frame on its way into view.
class FocusVisibility {
public:
    explicit FocusVisibility(QmlScene& scene) : m_scene(scene) {}

    // The faults met on the whole walk, one line each (the first per control and clipping box).
    QStringList walk()
    {
        checkNow(QStringLiteral("start"));
        walkByTab(Qt::NoModifier);
        walkByTab(Qt::ShiftModifier);
        for (const int key : {Qt::Key_Down, Qt::Key_Up, Qt::Key_Right, Qt::Key_Left, Qt::Key_Down, Qt::Key_Right,
                              Qt::Key_Up, Qt::Key_Left})
            walkByArrow(key);
        return m_faults;
    }

    // The faults but those known and owned elsewhere, each pattern matched from the start of a
    // fault's description ("<control> at <box> is cut by <clip> ..."); to be taken off once fixed.
    static QStringList withoutKnown(const QStringList& faults, const QStringList& knownPatterns)
    {
        QStringList left;
        for (const QString& fault : faults) {
            const QString description = fault.section(QStringLiteral(": "), 1);
            const bool known =
                std::any_of(knownPatterns.begin(), knownPatterns.end(), [&](const QString& pattern) {
                    return QRegularExpression(QStringLiteral("^(") + pattern + QStringLiteral(")"))
                        .match(description)
                        .hasMatch();
                });
            if (!known)
                left.append(fault);
        }
        return left;
    }

    // Why the window's focused control cannot be seen now; none when it can (or nothing is focused).
    static std::optional<QString> faultOf(QQuickWindow& window)
    {
        QQuickItem* focused = window.activeFocusItem();
        if (!focused || focused == window.contentItem())
            return std::nullopt;
        QQuickItem* frame = frameOf(focused);
        if (!frame->isVisible() || shownOpacity(frame) <= 0)
            return QStringLiteral("%1 is hidden").arg(describe(frame));
        const QRectF box = frame->mapRectToScene(QRectF(0, 0, frame->width(), frame->height()));
        const QRectF windowBox(0, 0, window.width(), window.height());
        if (!inside(box, windowBox))
            return QStringLiteral("%1 at %2 leaves the window").arg(describe(frame), text(box));
        for (QQuickItem* it = frame->parentItem(); it; it = it->parentItem()) {
            if (!it->clip())
                continue;
            const QRectF bound = it->mapRectToScene(QRectF(0, 0, it->width(), it->height()));
            if (!inside(box, bound))
                return QStringLiteral("%1 at %2 is cut by %3 at %4")
                    .arg(describe(frame), text(box), describe(it), text(bound));
        }
        return std::nullopt;
    }

    // The item that draws the focus of the focused control: the focus tile it is or lies in, else
    // the control itself (a text field edges its own box).
    static QQuickItem* frameOf(QQuickItem* focused)
    {
        for (QQuickItem* it = focused; it; it = it->parentItem()) {
            if (it->inherits("FocusTile"))
                return it;
        }
        return focused;
    }

private:
    static constexpr int kMaxTabs = 60;
    static constexpr int kMaxArrows = 40;

    static bool inside(const QRectF& box, const QRectF& bound)
    {
        // Half a pixel of rounding either way.
        return box.adjusted(0.5, 0.5, -0.5, -0.5).intersected(bound) == box.adjusted(0.5, 0.5, -0.5, -0.5);
    }
    static QString text(const QRectF& r)
    {
        return QStringLiteral("(%1,%2 %3x%4)").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
    }
    static QString describe(const QQuickItem* item)
    {
        QString name = item->objectName();
        for (const QQuickItem* it = item->parentItem(); name.isEmpty() && it; it = it->parentItem()) {
            if (!it->objectName().isEmpty())
                name = QStringLiteral("a %1 in %2")
                           .arg(QString::fromLatin1(item->metaObject()->className()), it->objectName());
        }
        return name.isEmpty() ? QString::fromLatin1(item->metaObject()->className()) : name;
    }
    static qreal shownOpacity(const QQuickItem* item)
    {
        qreal opacity = 1;
        for (; item; item = item->parentItem())
            opacity *= item->opacity();
        return opacity;
    }

    // Whether something still moves the focused control: a scroll of a view it lies in, or the
    // focus grow of its tile.
    bool settled() const
    {
        QQuickItem* focused = m_scene.window.activeFocusItem();
        if (!focused)
            return true;
        QQuickItem* frame = frameOf(focused);
        if (frame->inherits("FocusTile") && frame->property("focused").toBool() &&
            !qFuzzyCompare(frame->scale(), frame->property("shownFocusScale").toReal()))
            return false;
        for (QQuickItem* it = frame; it; it = it->parentItem()) {
            for (const QAbstractAnimation* animation :
                 it->findChildren<QAbstractAnimation*>(QString(), Qt::FindDirectChildrenOnly)) {
                if (animation->state() == QAbstractAnimation::Running)
                    return false;
            }
        }
        return true;
    }

    void checkNow(const QString& step)
    {
        QmlScene::until([this] { return settled(); });
        // Bindings that follow the settled values (a view making its rows) run before the check.
        QCoreApplication::processEvents();
        const std::optional<QString> fault = faultOf(m_scene.window);
        if (!fault)
            return;
        const QString where = frameOf(m_scene.window.activeFocusItem())->objectName() + *fault;
        if (m_seen.contains(where))
            return;
        m_seen.insert(where);
        m_faults.append(QStringLiteral("after %1: %2").arg(step, *fault));
    }

    QString pressAndCheck(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        const QString from = m_scene.focused() ? describe(frameOf(m_scene.focused())) : QStringLiteral("nothing");
        m_scene.press(key, modifiers);
        checkNow(QStringLiteral("%1 from %2")
                     .arg(QKeySequence(QKeyCombination(modifiers, Qt::Key(key))).toString(), from));
        return from;
    }

    // Tab (or Shift+Tab) until the focus comes back to a control it has been on.
    void walkByTab(Qt::KeyboardModifiers modifiers)
    {
        QSet<QQuickItem*> visited{m_scene.focused()};
        for (int i = 0; i < kMaxTabs; ++i) {
            pressAndCheck(Qt::Key_Tab, modifiers);
            if (visited.contains(m_scene.focused()))
                return;
            visited.insert(m_scene.focused());
        }
    }

    // The arrow until the focus stays where it is twice running (a text field's caret, a list's
    // end) or comes back to where it was.
    void walkByArrow(int key)
    {
        QSet<QQuickItem*> visited{m_scene.focused()};
        int stayed = 0;
        for (int i = 0; i < kMaxArrows && stayed < 2; ++i) {
            QQuickItem* before = m_scene.focused();
            pressAndCheck(key);
            if (m_scene.focused() == before) {
                ++stayed;
                continue;
            }
            stayed = 0;
            if (visited.contains(m_scene.focused()))
                return;
            visited.insert(m_scene.focused());
        }
    }

    QmlScene& m_scene;
    QStringList m_faults;
    QSet<QString> m_seen;
};
