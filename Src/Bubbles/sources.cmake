# Bubbles: screen balloons of a scene and their collection.
list(APPEND NPGAVRONA_SOURCES
    ${GAVRONA_SRC_DIR}/Bubbles/VXBubble.cpp
    ${GAVRONA_SRC_DIR}/Bubbles/VXBubbles.cpp)
