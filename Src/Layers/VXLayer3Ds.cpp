#include "VXLayer3Ds.h"

VXLayer3Ds::VXLayer3Ds() : FB::JSAPIAuto("<JSAPI-Auto Javascript Object>") {}

VXLayer3Ds::~VXLayer3Ds()
{
    m_pQZScene3D = nullptr;
}
