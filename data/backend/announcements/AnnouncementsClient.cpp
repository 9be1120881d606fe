/*
 * Fetches the announcement list through the backend client and turns the answer into sorted
 * values. fetch hands the body to readList, which finds the list, converts its elements with
 * Announcement::fromWire, drops those without text and sorts the rest.
 */
#include "data/backend/announcements/AnnouncementsClient.h"

#include "data/backend/BackendClient.h"

#include "platform/json/JsonError.h"

#include <algorithm>

AnnouncementsClient::AnnouncementsClient(BackendClient& backend, QObject* parent)
    : LifecycleObject(parent), m_backend(backend)
{
}

QCoro::Task<QList<Announcement>> AnnouncementsClient::fetch()
{
    const BackendResponse response = co_await m_backend.get(QStringLiteral("/announcements"));
    if (response.status >= 400)
        co_return QList<Announcement>();
    co_return readList(response.body);
}

QList<Announcement> AnnouncementsClient::readList(const JsonValue& body)
{
    // The list may be the body itself, sit under "data", or under "data" and then "announcements";
    // an "announcements" key at the top level is not looked at.
    const JsonValue* list = &body;
    if (list->isObject())
        list = &(*list)["data"];
    if (list->isObject())
        list = &(*list)["announcements"];
    QList<Announcement> items;
    for (const JsonValue& element : list->array()) {
        if (!element.isObject())
            throw JsonTypeError("announcements: an element is not an object");
        Announcement item = Announcement::fromWire(element.object());
        if (!item.title.isEmpty() || !item.body.isEmpty())
            items.append(std::move(item));
    }
    // A stable sort keeps the backend's order for equal entries. A pinned item with createdAt 5
    // comes before an unpinned one with 9.
    std::stable_sort(items.begin(), items.end(), [](const Announcement& a, const Announcement& b) {
        if (a.pinned != b.pinned)
            return a.pinned;
        return a.createdAt > b.createdAt;
    });
    return items;
}
