# Field definitions, features, field infos, raster blocks and scan lines.
list(APPEND KOELEMENT_TEST_SOURCES
    FeatureTest.cpp
    FieldInfoTest.cpp
    FieldInfosTest.cpp
    RasterBlockTest.cpp
    RasterScanlineTest.cpp)
