# The scene object.
list(APPEND NPGAVRONA_SOURCES ${GAVRONA_SRC_DIR}/Scene/VXScene.cpp)
