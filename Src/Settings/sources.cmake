# Settings files, the fetched version file and the cache root.
list(APPEND NPGAVRONA_SOURCES
    ${GAVRONA_SRC_DIR}/Settings/PluginSettings.cpp
    ${GAVRONA_SRC_DIR}/Settings/PluginVersionFile.cpp)
