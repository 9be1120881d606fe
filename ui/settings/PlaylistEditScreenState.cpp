/*
 * Holds the playlist form's fields and turns them into one save through the controller.
 * setArgument() fills the fields from a profile or empties them, and submit() then checks the
 * address, the user and the password in that order, stopping at the first error. A failed save
 * leaves the form as typed with an error key, while a successful one replaces the routes with
 * home. The save is awaited, so the page may be gone when it ends.
 */
#include "ui/settings/PlaylistEditScreenState.h"

#include "ui/settings/PlaylistRules.h"
#include "ui/settings/PlaylistsController.h"

#include "ui/login/LoginController.h"
#include "ui/login/LoginRules.h"

#include "platform/async/Spawn.h"
#include "platform/diagnostics/DiagnosticsLog.h"
#include "platform/navigation/Navigator.h"
#include "ui/shell/RouteNames.h"

namespace {
const QString kPlaylistEditorTag = QStringLiteral("playlist editor");

QString fillAll()
{
    return QString::fromLatin1(PlaylistEditScreenState::kFillAll);
}
} // namespace

PlaylistEditScreenState::PlaylistEditScreenState(QObject* parent) : QObject(parent) {}

PlaylistEditScreenState::~PlaylistEditScreenState()
{
    // The prefilled password does not stay behind in the form's copy of the profile.
    m_pass.clear();
    if (m_edited)
        m_edited->pass.clear();
    // When a profile is being edited, the route argument is another copy of it, password included.
    m_argument.clear();
}

void PlaylistEditScreenState::setController(PlaylistsController* controller)
{
    if (m_controller == controller)
        return;
    m_controller = controller;
    Q_EMIT controllerChanged();
}

void PlaylistEditScreenState::setArgument(const QVariant& argument)
{
    m_argument = argument;
    // m_edited has to be set before the fields below, because setUrl() asks isPoolCodeProfile(),
    // which reads it. An argument of another type, or an empty one, gives nullopt and so a blank
    // form of type xtream.
    m_edited = argument.metaType() == QMetaType::fromType<Profile>() ? std::optional(argument.value<Profile>())
                                                                     : std::nullopt;
    Q_EMIT argumentChanged();
    setName(m_edited ? m_edited->name : QString());
    // For a server-code profile this passes the mask itself, the one text that setUrl() lets
    // through for such a profile.
    setUrl(!m_edited ? QString() : m_edited->fromMagicCode ? PlaylistRules::kHiddenAddress : m_edited->baseUrl);
    setUser(m_edited ? m_edited->user : QString());
    setPass(m_edited ? m_edited->pass : QString());
    setSourceType(m_edited ? m_edited->sourceType : SourceType::xtream);
}

// Shared by the text setters: the signal goes out only on a real change, so a two-way binding in
// QML settles instead of looping.
void PlaylistEditScreenState::setText(QString& field, const QString& text,
                                      void (PlaylistEditScreenState::*changed)())
{
    if (field == text)
        return;
    field = text;
    Q_EMIT(this->*changed)();
}

void PlaylistEditScreenState::setName(const QString& text)
{
    setText(m_name, text, &PlaylistEditScreenState::nameChanged);
}

void PlaylistEditScreenState::setUrl(const QString& text)
{
    // The hidden address of a server-code playlist cannot be edited.
    if (isPoolCodeProfile() && text != PlaylistRules::kHiddenAddress)
        return;
    setText(m_url, text, &PlaylistEditScreenState::urlChanged);
}

void PlaylistEditScreenState::setUser(const QString& text)
{
    setText(m_user, text, &PlaylistEditScreenState::userChanged);
}

void PlaylistEditScreenState::setPass(const QString& text)
{
    setText(m_pass, text, &PlaylistEditScreenState::passChanged);
}

void PlaylistEditScreenState::setSourceType(SourceType type)
{
    if (m_sourceType == type)
        return;
    m_sourceType = type;
    Q_EMIT sourceTypeChanged();
}

void PlaylistEditScreenState::startSubmit()
{
    spawn(submit(), kPlaylistEditorTag);
}

std::optional<QString> PlaylistEditScreenState::checkedAddress()
{
    // A server-code profile's m_url holds only the mask "****", so the stored address is taken
    // instead and is not normalised again.
    const QString address = isPoolCodeProfile()
                                ? m_edited->baseUrl
                                : PlaylistRules::normalizePlaylistUrl(m_url, m_sourceType == SourceType::m3u);
    // A bare scheme has no host in it, so it counts as an unfilled field, not as an invalid
    // address.
    if (address.isEmpty() || address == QLatin1String("http://") || address == QLatin1String("https://")) {
        setErrorKey(fillAll());
        return std::nullopt;
    }
    // As on the sign-in page: only http and https servers are asked.
    if (LoginRules::hasUnsupportedScheme(address)) {
        setErrorKey(QString::fromLatin1(LoginController::kInvalidAddress));
        return std::nullopt;
    }
    return address;
}

QCoro::Task<> PlaylistEditScreenState::submit()
{
    PlaylistsController* controller = m_controller;
    // A save already under way makes a second press of Enter or the button do nothing.
    if (!controller || controller->busy())
        co_return;
    const std::optional<QString> address = checkedAddress();
    if (!address)
        co_return;
    const bool m3u = m_sourceType == SourceType::m3u;
    // An M3U source is saved without credentials, even when text typed under the other type is
    // still in the fields. For xtream, a password of spaces trims to empty and is refused below.
    const QString user = m3u ? QString() : m_user.trimmed();
    const QString pass = m3u ? QString() : m_pass.trimmed();
    if (!m3u && (user.isEmpty() || pass.isEmpty())) {
        setErrorKey(fillAll());
        co_return;
    }
    setErrorKey(std::nullopt);
    const QString typed = m_name.trimmed();
    // An empty name falls back to a usable one: user "anna" with no name is saved as "anna", and
    // an M3U source as "M3U".
    const QString name = !typed.isEmpty() ? typed : m3u ? QStringLiteral("M3U") : user;
    QPointer<PlaylistEditScreenState> self(this);
    std::optional<QString> errorKey;
    try {
        // savePlaylist() takes its arguments by value, so it keeps its own profile and texts even
        // if this page and m_edited are destroyed during the wait.
        const SignInError error =
            co_await controller->savePlaylist(m_edited, name, pass, m_sourceType, *address, user);
        if (error)
            errorKey = PlaylistRules::playlistErrorKey(*error);
    } catch (...) {
        DiagnosticsLog::log(QStringLiteral("playlist not saved: ") +
                                AsyncErrors::describe(std::current_exception()),
                            kPlaylistEditorTag, DiagLevel::warn);
        // An exception is shown as a network error, so it doesn't escape to spawn() and the user
        // still gets a message.
        errorKey = QString::fromLatin1(LoginController::kNetworkError);
    }
    // No member may be touched before this check, which is why the result is kept in the local
    // errorKey until here.
    if (!self)
        co_return;
    if (errorKey) {
        setErrorKey(errorKey);
        co_return;
    }
    if (Navigator* navigator = Navigator::instance())
        navigator->replaceAll(RouteNames::kHome);
}

void PlaylistEditScreenState::setErrorKey(std::optional<QString> key)
{
    if (m_errorKey == key)
        return;
    m_errorKey = std::move(key);
    Q_EMIT errorKeyChanged();
}
