# The 3D geometry base and the 3D shapes: lines, regions, texts, placemarks, compounds and
# ground pictures.
list(APPEND NPGAVRONA_SOURCES
    ${GAVRONA_SRC_DIR}/Geometry3D/TextStyleViewCache.cpp
    ${GAVRONA_SRC_DIR}/Geometry3D/VXGeoCompound.cpp
    ${GAVRONA_SRC_DIR}/Geometry3D/VXGeoLine3D.cpp
    ${GAVRONA_SRC_DIR}/Geometry3D/VXGeoParts3D.cpp
    ${GAVRONA_SRC_DIR}/Geometry3D/VXGeoPicture3D.cpp
    ${GAVRONA_SRC_DIR}/Geometry3D/VXGeoPlacemark.cpp
    ${GAVRONA_SRC_DIR}/Geometry3D/VXGeoRegion3D.cpp
    ${GAVRONA_SRC_DIR}/Geometry3D/VXGeoText3D.cpp
    ${GAVRONA_SRC_DIR}/Geometry3D/VXGeometry3D.cpp)
