# 3D styles and text styles.
list(APPEND NPGAVRONA_SOURCES
    ${GAVRONA_SRC_DIR}/Styles/VXGeoStyle3D.cpp
    ${GAVRONA_SRC_DIR}/Styles/VXTextStyle.cpp)
