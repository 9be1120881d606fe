#pragma once

#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

// The focusable, clickable wrapper of nearly every button, row, tile and card. This is its
// behaviour; FocusTile.qml adds the look (scale, border, glow, opacity and clip, animated).
// A click first takes focus, then runs onTap; a select key on the focused tile runs onTap once
// (key-repeat is ignored). Without an onTap handler every key passes on, so arrows reach the
// traversal and Enter the handlers around the tile.
class FocusTile : public QQuickItem {
    Q_OBJECT
    QML_NAMED_ELEMENT(FocusTileBase)
    Q_PROPERTY(bool focused READ isFocused NOTIFY focusedChanged)
    // Asks for focus when first shown; it is granted only while nothing on its page holds focus.
    Q_PROPERTY(bool autofocus READ autofocus WRITE setAutofocus NOTIFY autofocusChanged)
    Q_PROPERTY(bool skipFocus READ skipFocus WRITE setSkipFocus NOTIFY skipFocusChanged)
    Q_PROPERTY(qreal focusScale MEMBER m_focusScale NOTIFY focusScaleChanged)
    Q_PROPERTY(qreal radius MEMBER m_radius NOTIFY radiusChanged)
    Q_PROPERTY(qreal borderWidth MEMBER m_borderWidth NOTIFY borderWidthChanged)
    Q_PROPERTY(qreal unfocusedOpacity MEMBER m_unfocusedOpacity NOTIFY unfocusedOpacityChanged)
    Q_PROPERTY(bool glow MEMBER m_glow NOTIFY glowChanged)
    // Clips the child to the rounded rectangle ("clip" of the item itself would cut the glow off).
    Q_PROPERTY(bool clipContent MEMBER m_clipContent NOTIFY clipContentChanged)
    // The space the focus look may take beyond the tile's edge (negative: no limit). The scale
    // shrinks so the grown tile and its glow stay inside it (a page's padding).
    Q_PROPERTY(qreal focusRoom MEMBER m_focusRoom NOTIFY focusRoomChanged)
    Q_PROPERTY(qreal shownFocusScale READ shownFocusScale NOTIFY shownFocusScaleChanged)
    Q_PROPERTY(qreal glowReach READ glowReach CONSTANT)
public:
    // How far the glow reaches beyond the tile's edge at scale 1.
    static constexpr qreal kGlowReach = 9;

    explicit FocusTile(QQuickItem* parent = nullptr);

    // The largest scale up to the wanted one at which a box of that size, grown around its centre
    // with the glow's reach grown alike, stays within the room on every side; never below 1.
    static qreal fittingScale(qreal wanted, QSizeF size, qreal room, qreal glowReach);
    qreal shownFocusScale() const;
    qreal glowReach() const { return kGlowReach; }

    bool isFocused() const { return m_focused; }
    bool autofocus() const { return m_autofocus; }
    void setAutofocus(bool autofocus);
    bool skipFocus() const { return m_skipFocus; }
    void setSkipFocus(bool skip);
    bool hasTapAction() const;

    // What a click does: focus first (unless skipped), then the action.
    Q_INVOKABLE void activateByPointer();

Q_SIGNALS:
    void tap();
    void focusChange(bool focused);
    void focusedChanged();
    void autofocusChanged();
    void skipFocusChanged();
    void focusScaleChanged();
    void radiusChanged();
    void borderWidthChanged();
    void unfocusedOpacityChanged();
    void glowChanged();
    void clipContentChanged();
    void focusRoomChanged();
    void shownFocusScaleChanged();

protected:
    void componentComplete() override;
    void itemChange(ItemChange change, const ItemChangeData& value) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void takeAutofocus();

    bool m_focused = false;
    bool m_autofocus = false;
    bool m_autofocusTaken = false;
    bool m_skipFocus = false;
    qreal m_focusScale = 1.05;
    qreal m_radius = 12;
    qreal m_borderWidth = 2;
    qreal m_unfocusedOpacity = 1.0;
    bool m_glow = true;
    bool m_clipContent = false;
    qreal m_focusRoom = -1;
};
