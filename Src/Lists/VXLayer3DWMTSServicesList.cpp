#include "VXLayer3DWMTSServicesList.h"

VXLayer3DWMTSServicesList::VXLayer3DWMTSServicesList()
    : FB::JSAPIAuto("<JSAPI-Auto Javascript Object>")
{
}

VXLayer3DWMTSServicesList::~VXLayer3DWMTSServicesList() = default;
