#include "VXTerrainLayers.h"

VXTerrainLayers::VXTerrainLayers() : FB::JSAPIAuto("<JSAPI-Auto Javascript Object>") {}

VXTerrainLayers::~VXTerrainLayers()
{
    m_pQZScene3D = nullptr;
}
