# The service tools: cache layout, server checks, login, cache access keys and downloads into the cache.
list(APPEND NPGAVRONA_SOURCES
    ${GAVRONA_SRC_DIR}/Services/CacheAccessKeys.cpp
    ${GAVRONA_SRC_DIR}/Services/DownloadCache.cpp
    ${GAVRONA_SRC_DIR}/Services/ServiceAccessSettings.cpp
    ${GAVRONA_SRC_DIR}/Services/VXSupportTools.cpp)
