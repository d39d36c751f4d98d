# Field definitions, features, field infos, raster blocks and scan lines.
list(APPEND KOELEMENT_SOURCES
    src/PltxFeature.cpp
    src/PltxFieldInfo.cpp
    src/PltxFieldInfos.cpp
    src/PltxRasterBlock.cpp
    src/PltxRasterScanline.cpp
    src/RasterPixels.cpp)
