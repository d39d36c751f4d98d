# Settings files and the cache root.
list(APPEND NPGAVRONA_SOURCES ${GAVRONA_SRC_DIR}/Settings/PluginSettings.cpp)
