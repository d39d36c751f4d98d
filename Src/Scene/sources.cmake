# The scene object and the parts of the scene it hands out.
list(APPEND NPGAVRONA_SOURCES
    ${GAVRONA_SRC_DIR}/Scene/VXAtmosphere.cpp
    ${GAVRONA_SRC_DIR}/Scene/VXGlobalImage.cpp
    ${GAVRONA_SRC_DIR}/Scene/SceneDocument.cpp
    ${GAVRONA_SRC_DIR}/Scene/SceneLink.cpp
    ${GAVRONA_SRC_DIR}/Scene/SceneLoader.cpp
    ${GAVRONA_SRC_DIR}/Scene/VXScene.cpp
    ${GAVRONA_SRC_DIR}/Scene/VXSceneOption.cpp
    ${GAVRONA_SRC_DIR}/Scene/VXSplitter.cpp
    ${GAVRONA_SRC_DIR}/Scene/VXStereo.cpp
    ${GAVRONA_SRC_DIR}/Scene/VXSun.cpp
    ${GAVRONA_SRC_DIR}/Scene/VXUnderground.cpp)
