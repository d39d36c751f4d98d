# The service tools: cache layout, server checks, login and cache access keys.
list(APPEND NPGAVRONA_SOURCES
    ${GAVRONA_SRC_DIR}/Services/DownloadCache.cpp
    ${GAVRONA_SRC_DIR}/Services/ServiceAccessSettings.cpp
    ${GAVRONA_SRC_DIR}/Services/VXSupportTools.cpp)
