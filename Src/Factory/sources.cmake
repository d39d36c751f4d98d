# The object factory the page reaches through the root object.
list(APPEND NPGAVRONA_SOURCES ${GAVRONA_SRC_DIR}/Factory/VXObjectManager.cpp)
