/*
 * Turns a trial request to a source into a sign-in verdict: no value for a pass, otherwise an
 * error code. The account path sends the account request through a client of its own and judges
 * the JSON answer; the playlist path downloads the list and wants at least one channel. Both catch
 * inside the coroutine whatever the request throws, mapping HTTP errors by kind and reading
 * anything else as an invalid response.
 */
#include "data/session/AccountValidator.h"

#include "data/provider/M3uClient.h"
#include "data/provider/ProviderClient.h"

#include "platform/http/HttpError.h"

SignInError AccountValidator::readAccountAnswer(const JsonObject& answer)
{
    const JsonValue& info = answer["user_info"];
    if (!info.isObject())
        return SignInErrors::kInvalidResponse;
    const JsonValue& auth = info["auth"];
    const bool authorised =
        (auth.isNumber() && auth.toDouble() == 1.0) || (auth.isString() && auth.toString() == u"1");
    // Decided before the status is looked at: auth 0 with status "Expired" gives the
    // authentication error, not a status code.
    if (!authorised)
        return SignInErrors::kAuthFailed;
    const JsonValue& status = info["status"];
    if (status.isAbsent())
        return std::nullopt;
    if (!status.isString())
        return SignInErrors::kInvalidResponse;
    const QString lower = status.toString().toLower();
    if (lower == u"active")
        return std::nullopt;
    // The provider's own word becomes part of the code: "Expired" gives the prefix followed by
    // "expired".
    return SignInErrors::kStatusPrefix + lower;
}

QString AccountValidator::codeOf(const HttpError& error)
{
    switch (error.kind()) {
    case HttpErrorKind::badBody:
    case HttpErrorKind::tooLarge:
        return SignInErrors::kInvalidResponse;
    default:
        return SignInErrors::kUnreachable;
    }
}

QCoro::Task<SignInError> AccountValidator::checkXtreamAccount(StreamCredentials credentials)
{
    try {
        const ProviderClient client(std::move(credentials));
        const JsonObject answer = co_await client.getAccountInfo();
        co_return readAccountAnswer(answer);
    } catch (const HttpError& error) {
        co_return codeOf(error);
    } catch (...) {
        co_return SignInErrors::kInvalidResponse;
    }
}

QCoro::Task<SignInError> AccountValidator::checkM3uPlaylist(QString playlistUrl)
{
    const SourceCheck check = co_await readM3uPlaylist(std::move(playlistUrl));
    co_return check.error;
}

QCoro::Task<SourceCheck> AccountValidator::readM3uPlaylist(QString playlistUrl)
{
    try {
        const M3uClient client;
        M3uPlaylist playlist = co_await client.fetchPlaylist(std::move(playlistUrl));
        // A download can succeed and still hold no channel, which is no usable source.
        if (playlist.channels.isEmpty())
            co_return SourceCheck{SignInErrors::kInvalidResponse, std::nullopt};
        co_return SourceCheck{std::nullopt, std::move(playlist)};
    } catch (const HttpError& error) {
        co_return SourceCheck{codeOf(error), std::nullopt};
    } catch (...) {
        co_return SourceCheck{SignInErrors::kInvalidResponse, std::nullopt};
    }
}
