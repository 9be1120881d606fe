list(APPEND BRELT_APP_SOURCES
    data/models/CatalogCacheContent.h
    data/models/CatalogCodec.cpp data/models/CatalogCodec.h
    data/models/CatalogKind.h
    data/models/CatalogStatus.h
    data/models/LenientReaders.cpp data/models/LenientReaders.h
    data/models/LiveCatalogState.h
    data/models/LiveCategory.cpp data/models/LiveCategory.h
    data/models/LiveChannel.cpp data/models/LiveChannel.h
    data/models/ModelReadContext.cpp data/models/ModelReadContext.h
    data/models/VodCatalogState.h
    data/models/VodCategory.cpp data/models/VodCategory.h
    data/models/VodInfo.cpp data/models/VodInfo.h
    data/models/VodItem.cpp data/models/VodItem.h
)
list(APPEND BRELT_APP_INCLUDE_DIRS ${CMAKE_SOURCE_DIR}/data/models ${CMAKE_SOURCE_DIR}/data/provider)
list(APPEND BRELT_APP_SOURCES
    data/provider/ProviderClient.cpp data/provider/ProviderClient.h
    data/provider/ProviderService.cpp data/provider/ProviderService.h
    data/provider/StateError.h
)
list(APPEND BRELT_APP_SOURCES
    data/provider/M3uClient.cpp data/provider/M3uClient.h
    data/provider/M3uPlaylist.cpp data/provider/M3uPlaylist.h
)
