# Viewpoints and flights.
list(APPEND NPGAVRONA_SOURCES
    ${GAVRONA_SRC_DIR}/Camera/VXCamera.cpp
    ${GAVRONA_SRC_DIR}/Camera/VXFlyManager.cpp
    ${GAVRONA_SRC_DIR}/Camera/VXFlyRoute.cpp
    ${GAVRONA_SRC_DIR}/Camera/VXFlyRoutes.cpp
    ${GAVRONA_SRC_DIR}/Camera/VXFlyingOperator.cpp
    ${GAVRONA_SRC_DIR}/Camera/VXLookAt.cpp
    ${GAVRONA_SRC_DIR}/Camera/VXRouteStop.cpp
    ${GAVRONA_SRC_DIR}/Camera/VXRouteStops.cpp)
