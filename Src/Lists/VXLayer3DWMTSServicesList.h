#pragma once

#include <firebreath/JSAPIAuto.h>

/// The page's list of the layer names an OGC WMTS service offers. The scene control makes one
/// on the first read of its "Layer3DWMTSServicesList" and hands out that object from then on.
/// As yet the list is empty and offers no script names.
class VXLayer3DWMTSServicesList : public FB::JSAPIAuto
{
public:
    VXLayer3DWMTSServicesList();
    ~VXLayer3DWMTSServicesList() override;
};
