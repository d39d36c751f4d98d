# The page's root object.
list(APPEND NPGAVRONA_SOURCES ${GAVRONA_SRC_DIR}/Control/VXSceneControl.cpp)
