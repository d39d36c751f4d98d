# The 3D geometry base and the 3D shapes: points, lines, regions, texts, placemarks, compounds,
# ground pictures and models.
list(APPEND NPGAVRONA_SOURCES
    ${GAVRONA_SRC_DIR}/Geometry3D/TextStyleViewCache.cpp
    ${GAVRONA_SRC_DIR}/Geometry3D/VXGeoCompound.cpp
    ${GAVRONA_SRC_DIR}/Geometry3D/VXGeoLine3D.cpp
    ${GAVRONA_SRC_DIR}/Geometry3D/VXGeoModel.cpp
    ${GAVRONA_SRC_DIR}/Geometry3D/VXGeoParts3D.cpp
    ${GAVRONA_SRC_DIR}/Geometry3D/VXGeoPicture3D.cpp
    ${GAVRONA_SRC_DIR}/Geometry3D/VXGeoPlacemark.cpp
    ${GAVRONA_SRC_DIR}/Geometry3D/VXGeoPoint3D.cpp
    ${GAVRONA_SRC_DIR}/Geometry3D/VXGeoRegion3D.cpp
    ${GAVRONA_SRC_DIR}/Geometry3D/VXGeoText3D.cpp
    ${GAVRONA_SRC_DIR}/Geometry3D/VXGeometry3D.cpp)
