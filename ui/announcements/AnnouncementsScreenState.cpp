/*
 * Joins the announcements service to the page: service signals refill the list model or
 * re-announce the body, and QML reads mode, message and loading from there. initState() starts one
 * load that ends in marking everything read, while reload() just loads. The service may be absent,
 * in which case the page shows the empty message.
 */
#include "ui/announcements/AnnouncementsScreenState.h"

#include "data/backend/announcements/AnnouncementsService.h"
#include "platform/async/Spawn.h"
#include "platform/i18n/Translator.h"
#include "platform/registry/ServiceRegistry.h"

namespace {
const QString kAnnouncementsTag = QStringLiteral("announcements");
}

AnnouncementsScreenState::AnnouncementsScreenState(QObject* parent)
    : QObject(parent), m_service(ServiceRegistry::instance().find<AnnouncementsService>())
{
    if (m_service) {
        connect(m_service, &AnnouncementsService::itemsChanged, this, &AnnouncementsScreenState::syncItems);
        connect(m_service, &AnnouncementsService::loadingChanged, this, &AnnouncementsScreenState::bodyChanged);
        connect(m_service, &AnnouncementsService::errorChanged, this, &AnnouncementsScreenState::bodyChanged);
    }
    // Untitled cards carry a translated title, so a new language has to reset the model's rows
    // too.
    connect(&Translator::instance(), &Translator::languageChanged, this, &AnnouncementsScreenState::syncItems);
    syncItems();
}

AnnouncementsScreenState::~AnnouncementsScreenState()
{
    dispose();
}

void AnnouncementsScreenState::syncItems()
{
    m_items.setItems(m_service ? m_service->items() : QList<Announcement>());
    Q_EMIT bodyChanged();
}

bool AnnouncementsScreenState::loading() const
{
    return m_service && m_service->loading();
}

QString AnnouncementsScreenState::bodyMode() const
{
    // Rows win over loading: a reload with five items on screen keeps the list, and the skeleton
    // appears just while there is nothing to show.
    if (m_items.rowCount() > 0)
        return QStringLiteral("list");
    return loading() ? QStringLiteral("skeleton") : QStringLiteral("message");
}

QString AnnouncementsScreenState::messageKey() const
{
    const bool failed = m_service && m_service->error();
    return failed ? QString::fromLatin1(AnnouncementsService::kLoadError) : QStringLiteral("announcements.empty");
}

void AnnouncementsScreenState::initState()
{
    // The load runs once per state, and a disposed state cannot start it.
    if (m_started || m_disposed || !m_service)
        return;
    m_started = true;
    spawn(loadThenMarkRead(this, m_service), kAnnouncementsTag);
}

void AnnouncementsScreenState::reload()
{
    if (m_service)
        spawn(m_service->load(), kAnnouncementsTag);
}

void AnnouncementsScreenState::dispose()
{
    // Sets a flag and no more; a running load goes on and reads it when it resumes.
    m_disposed = true;
}

// The reload goes on when the page is left; only the marking needs the page still shown.
QCoro::Task<> AnnouncementsScreenState::loadThenMarkRead(QPointer<AnnouncementsScreenState> state,
                                                         AnnouncementsService* service)
{
    co_await service->load();
    // The QPointer is null if the state was destroyed during the load; the flag covers a state
    // that was disposed but still exists.
    if (!state || state->m_disposed)
        co_return;
    co_await service->markAllRead();
}
