# Geometry values and the geometry base.
list(APPEND NPGAVRONA_SOURCES
    ${GAVRONA_SRC_DIR}/Geometry/GeometryClasses.cpp
    ${GAVRONA_SRC_DIR}/Geometry/VXBoundingBox.cpp
    ${GAVRONA_SRC_DIR}/Geometry/VXGeometry.cpp
    ${GAVRONA_SRC_DIR}/Geometry/VXPoint.cpp
    ${GAVRONA_SRC_DIR}/Geometry/VXPoint2D.cpp
    ${GAVRONA_SRC_DIR}/Geometry/VXPoint2Ds.cpp
    ${GAVRONA_SRC_DIR}/Geometry/VXPoint3D.cpp
    ${GAVRONA_SRC_DIR}/Geometry/VXPoint3Ds.cpp
    ${GAVRONA_SRC_DIR}/Geometry/VXRect.cpp
    ${GAVRONA_SRC_DIR}/Geometry/VXRectangle2D.cpp
    ${GAVRONA_SRC_DIR}/Geometry/VXVector3D.cpp)
