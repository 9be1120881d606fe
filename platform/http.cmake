list(APPEND BRELT_APP_SOURCES
    platform/HttpCancelState.h
    platform/HttpCancelToken.cpp platform/HttpCancelToken.h
    platform/HttpClient.cpp platform/HttpClient.h
    platform/HttpError.cpp platform/HttpError.h
    platform/HttpResponse.cpp platform/HttpResponse.h
)
