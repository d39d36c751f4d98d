# Models placed in the scene.
list(APPEND NPGAVRONA_SOURCES
    ${GAVRONA_SRC_DIR}/Models/VXGeoModel.cpp)
