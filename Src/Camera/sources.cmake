# Viewpoints and flights.
list(APPEND NPGAVRONA_SOURCES
    ${GAVRONA_SRC_DIR}/Camera/VXCamera.cpp
    ${GAVRONA_SRC_DIR}/Camera/VXFlyManager.cpp
    ${GAVRONA_SRC_DIR}/Camera/VXFlyingOperator.cpp
    ${GAVRONA_SRC_DIR}/Camera/VXLookAt.cpp)
