/*
 * Builds one QML view inside a page and keeps a failed build within its own section. A build
 * clears the old content, creates the view and adopts it, or goes to showFailure, which may put an
 * error box in its place. Sizes run both ways: fitItem hands a size set on the section to the
 * view, and followItemSize reports the view's size back as the implicit size.
 */
#include "ui/shell/PageSection.h"

#include "ui/shell/ViewBuildFailure.h"

#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQmlProperty>

const QUrl PageSection::kErrorBox = QUrl(QStringLiteral("qrc:/Brelt/ui/shell/ErrorCaptureBox.qml"));

PageSection::PageSection(QQuickItem* parent) : QQuickItem(parent) {}

PageSection::~PageSection()
{
    clear();
}

void PageSection::setView(const QUrl& view)
{
    if (m_view == view)
        return;
    m_view = view;
    Q_EMIT viewChanged();
    // Before completion the page may still be setting properties; componentComplete then does the
    // first build with all of them.
    if (isComponentComplete())
        build();
}

void PageSection::setProperties(const QVariantMap& properties)
{
    if (m_properties == properties)
        return;
    m_properties = properties;
    Q_EMIT propertiesChanged();
    // With no view, or the error box in its place, the values are only stored; the next build
    // passes them on.
    if (!m_item || m_failed)
        return;
    for (auto it = m_properties.cbegin(); it != m_properties.cend(); ++it)
        QQmlProperty::write(m_item, it.key(), it.value(), qmlContext(this));
}

void PageSection::componentComplete()
{
    QQuickItem::componentComplete();
    build();
}

void PageSection::geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry)
{
    QQuickItem::geometryChange(newGeometry, oldGeometry);
    fitItem();
}

void PageSection::build()
{
    clear();
    if (m_view.isEmpty())
        return;
    // Named beside the page that declares the section, as a Loader's source is.
    const QQmlContext* context = qmlContext(this);
    const QUrl url = context ? context->resolvedUrl(m_view) : m_view;
    QString error;
    QQuickItem* built = create(url, m_properties, error);
    if (!built) {
        showFailure(error);
        return;
    }
    adopt(built);
    Q_EMIT itemChanged();
}

void PageSection::clear()
{
    const bool had = m_item || m_failed;
    if (m_item)
        delete m_item.data();
    m_item.clear();
    m_failed = false;
    if (had)
        Q_EMIT itemChanged();
}

// Built inside this item from the start, in the page's context, so bindings to the parent and the
// focus rules of the view's controls see their real place while they complete.
QQuickItem* PageSection::create(const QUrl& url, const QVariantMap& properties, QString& error)
{
    QQmlContext* context = qmlContext(this);
    QQmlEngine* engine = context ? context->engine() : nullptr;
    if (!engine) {
        error = QStringLiteral("no QML engine for %1").arg(url.toString());
        return nullptr;
    }
    // Nothing waits for a component that is still loading, so one not ready at once counts as a
    // failure.
    QQmlComponent component(engine, url, QQmlComponent::PreferSynchronous);
    if (!component.isReady()) {
        error =
            component.isError() ? component.errorString() : QStringLiteral("%1 is not ready").arg(url.toString());
        return nullptr;
    }
    QObject* object = component.beginCreate(context);
    auto* item = qobject_cast<QQuickItem*>(object);
    if (item) {
        item->setParentItem(this);
        item->setParent(this);
        if (widthValid())
            item->setWidth(width());
        if (heightValid())
            item->setHeight(height());
        // Must come before completeCreate, so that required properties count as set and bindings
        // first run with these values.
        component.setInitialProperties(item, properties);
    }
    // Runs for a non-visual object too, since each beginCreate has to be closed before the object
    // is deleted.
    component.completeCreate();
    if (!item || component.isError()) {
        error = item ? component.errorString() : QStringLiteral("%1 is not a visual item").arg(url.toString());
        delete object;
        return nullptr;
    }
    return item;
}

void PageSection::showFailure(const QString& error)
{
    // Keeps setProperties from writing the view's properties into the error box, and lets clear
    // signal even when no box was shown.
    m_failed = true;
    if (ViewBuildFailure::report(error, QStringLiteral("section %1").arg(m_view.fileName()))) {
        QString unused;
        // An error in building the box itself is dropped, so one failure cannot set off another;
        // the section then stays empty.
        if (QQuickItem* box =
                create(kErrorBox, {{QStringLiteral("details"), ViewBuildFailure::shownDetails(error)}}, unused))
            adopt(box);
    }
    Q_EMIT itemChanged();
}

void PageSection::adopt(QQuickItem* item)
{
    m_item = item;
    connect(item, &QQuickItem::widthChanged, this, &PageSection::followItemSize);
    connect(item, &QQuickItem::heightChanged, this, &PageSection::followItemSize);
    fitItem();
    // The signals tell only of later changes, so the size the view already has is taken over here.
    followItemSize();
}

// As a Loader does: a size given to the section is the view's; without one the section takes the
// view's own size.
void PageSection::fitItem()
{
    if (!m_item)
        return;
    if (widthValid())
        m_item->setWidth(width());
    if (heightValid())
        m_item->setHeight(height());
}

// With a width of 300 given and no height, a view 80 high becomes 300 wide and the implicit size
// 300 by 80. The height the section takes from this is not an explicit one, so fitItem does not
// push it back and the exchange ends.
void PageSection::followItemSize()
{
    if (m_item)
        setImplicitSize(m_item->width(), m_item->height());
}
