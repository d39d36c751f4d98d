# The lists of scenes, layers and WMTS layers that a map server publishes.
list(APPEND NPGAVRONA_SOURCES
    ${GAVRONA_SRC_DIR}/Lists/ServiceListFiles.cpp
    ${GAVRONA_SRC_DIR}/Lists/VXLayer3DServiceInfo.cpp
    ${GAVRONA_SRC_DIR}/Lists/VXLayer3DServicesList.cpp
    ${GAVRONA_SRC_DIR}/Lists/VXLayer3DWMTSServiceInfo.cpp
    ${GAVRONA_SRC_DIR}/Lists/VXLayer3DWMTSServicesList.cpp
    ${GAVRONA_SRC_DIR}/Lists/VXSceneServiceInfo.cpp
    ${GAVRONA_SRC_DIR}/Lists/VXSceneServicesList.cpp)
