# Catalogues: the encrypted catalogue cache and the live and VOD catalogue services.
find_package(PkgConfig REQUIRED)
pkg_check_modules(DEFLATE REQUIRED IMPORTED_TARGET libdeflate)
list(APPEND BRELT_APP_SOURCES
    data/catalog/CatalogCacheError.h
    data/catalog/CatalogCacheFile.cpp data/catalog/CatalogCacheFile.h
    data/catalog/CatalogCacheOpening.cpp data/catalog/CatalogCacheOpening.h
    data/catalog/CatalogCacheStore.cpp data/catalog/CatalogCacheStore.h
    data/catalog/CatalogRefresh.cpp data/catalog/CatalogRefresh.h
    data/catalog/LiveCatalogService.cpp data/catalog/LiveCatalogService.h
    data/catalog/VodCatalogService.cpp data/catalog/VodCatalogService.h
)
list(APPEND BRELT_APP_INCLUDE_DIRS ${CMAKE_SOURCE_DIR}/data/catalog)
list(APPEND BRELT_APP_LIBRARIES PkgConfig::DEFLATE)
