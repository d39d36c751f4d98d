# Scripting classes and their helpers, one source file each.
list(APPEND NPGAVRONA_SOURCES
    ${GAVRONA_SRC_DIR}/Base/EngineHandles.cpp)
