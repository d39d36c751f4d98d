# Helpers every scripting class uses.
list(APPEND NPGAVRONA_SOURCES
    ${GAVRONA_SRC_DIR}/Base/CachePaths.cpp
    ${GAVRONA_SRC_DIR}/Base/EngineHandles.cpp
    ${GAVRONA_SRC_DIR}/Base/MessageLog.cpp)
