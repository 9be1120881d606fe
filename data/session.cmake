# Sign-in and accounts: the source checks, server codes and the session service.
list(APPEND BRELT_APP_SOURCES
    data/session/AccountValidator.cpp data/session/AccountValidator.h
    data/session/PoolLoginResult.h
    data/session/ServerPoolClient.cpp data/session/ServerPoolClient.h
    data/session/SessionService.cpp data/session/SessionService.h
    data/session/SignInError.h
)
