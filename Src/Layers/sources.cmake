# Layer collections of a scene.
list(APPEND NPGAVRONA_SOURCES
    ${GAVRONA_SRC_DIR}/Layers/VXLayer3Ds.cpp
    ${GAVRONA_SRC_DIR}/Layers/VXTerrainLayers.cpp)
