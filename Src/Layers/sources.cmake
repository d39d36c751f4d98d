# Layers of a scene: the layer object and its file layers, the layer collections, and what
# describes layers, tile caches and tile requests.
list(APPEND NPGAVRONA_SOURCES
    ${GAVRONA_SRC_DIR}/Layers/CacheConfigueFile.cpp
    ${GAVRONA_SRC_DIR}/Layers/LayerKinds.cpp
    ${GAVRONA_SRC_DIR}/Layers/TrackingItemList.cpp
    ${GAVRONA_SRC_DIR}/Layers/VXCacheConfigue.cpp
    ${GAVRONA_SRC_DIR}/Layers/VXDownloadRequest.cpp
    ${GAVRONA_SRC_DIR}/Layers/VXFeature3D.cpp
    ${GAVRONA_SRC_DIR}/Layers/VXFeature3Ds.cpp
    ${GAVRONA_SRC_DIR}/Layers/VXFieldInfos.cpp
    ${GAVRONA_SRC_DIR}/Layers/VXLayer3D.cpp
    ${GAVRONA_SRC_DIR}/Layers/VXLayer3DOSGBFile.cpp
    ${GAVRONA_SRC_DIR}/Layers/VXLayer3DURLParam.cpp
    ${GAVRONA_SRC_DIR}/Layers/VXLayer3DVolumeFile.cpp
    ${GAVRONA_SRC_DIR}/Layers/VXLayer3Ds.cpp
    ${GAVRONA_SRC_DIR}/Layers/VXScreenLayer3D.cpp
    ${GAVRONA_SRC_DIR}/Layers/VXSelection3D.cpp
    ${GAVRONA_SRC_DIR}/Layers/VXSymbolSupport.cpp
    ${GAVRONA_SRC_DIR}/Layers/VXTerrainLayer.cpp
    ${GAVRONA_SRC_DIR}/Layers/VXTerrainLayers.cpp
    ${GAVRONA_SRC_DIR}/Layers/VXTheme3D.cpp
    ${GAVRONA_SRC_DIR}/Layers/VXTrackingLayer3D.cpp
    ${GAVRONA_SRC_DIR}/Layers/VXVolume3D.cpp)
