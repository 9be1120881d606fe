#pragma once

#include <QPointer>
#include <QQuickItem>
#include <QString>
#include <QtQml/qqmlregistration.h>

// The search box made for remotes: collapsed it is a focusable pill (browseItem) that shows the hint
// or the query and takes part in arrow traversal; a select key or a click expands it into a text
// field (editItem) and asks for the on-screen keyboard; leaving the field collapses it again and
// keeps the query. RemoteSearchField.qml draws both states and routes their keys here.
class RemoteSearchField : public QQuickItem {
    Q_OBJECT
    QML_NAMED_ELEMENT(RemoteSearchFieldBase)
    Q_PROPERTY(bool expanded READ isExpanded NOTIFY expandedChanged)
    Q_PROPERTY(bool pillFocused READ isPillFocused NOTIFY pillFocusedChanged)
    Q_PROPERTY(QString query READ query NOTIFY queryChanged)
    Q_PROPERTY(QQuickItem* browseItem READ browseItem WRITE setBrowseItem NOTIFY browseItemChanged)
    Q_PROPERTY(QQuickItem* editItem READ editItem WRITE setEditItem NOTIFY editItemChanged)
public:
    explicit RemoteSearchField(QQuickItem* parent = nullptr);

    bool isExpanded() const { return m_expanded; }
    bool isPillFocused() const { return m_pillFocused; }
    bool keyboardSeen() const { return m_keyboardSeen; }
    QString query() const { return m_query; }
    QQuickItem* browseItem() const { return m_browse; }
    void setBrowseItem(QQuickItem* item);
    QQuickItem* editItem() const { return m_edit; }
    void setEditItem(QQuickItem* item);

    Q_INVOKABLE void expandSearch();
    // directionKey: Qt.Key_Up or Qt.Key_Down to move on from the pill one frame after refocusing it.
    Q_INVOKABLE void collapseSearch(bool refocus, int directionKey = 0);
    Q_INVOKABLE void clearText();
    // Shows a query set elsewhere (the screen's own search text) without reporting it back.
    Q_INVOKABLE void showQuery(const QString& text);
    // The text field's text changed (typing, or clearText).
    Q_INVOKABLE void onTextChanged(const QString& text);
    // Key-down on the pill and on the expanded field; true when handled.
    Q_INVOKABLE bool handlePillKey(int key, bool autoRepeat);
    Q_INVOKABLE bool handleExpandedKey(int key, bool autoRepeat);
    // A click on the pill.
    Q_INVOKABLE void activatePill();

Q_SIGNALS:
    // The whole query after every change; "" after the clear button.
    void searchChanged(const QString& text);
    // Escape or Back on the pill; when nothing handles it focus moves down instead.
    void back();
    void expandedChanged();
    void pillFocusedChanged();
    void queryChanged();
    void browseItemChanged();
    void editItemChanged();
    // Asks the view to empty its text field.
    void clearRequested();
    // Asks the view to put this text in its text field.
    void textRequested(const QString& text);

private:
    bool hasBackHandler() const;
    void setExpanded(bool expanded);
    void onEditFocusChange();
    void onMetricsChanged();

    bool m_expanded = false;
    bool m_pillFocused = false;
    bool m_keyboardSeen = false;
    QString m_query;
    QPointer<QQuickItem> m_browse;
    QPointer<QQuickItem> m_edit;
};
