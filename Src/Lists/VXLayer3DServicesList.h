#pragma once

#include <firebreath/JSAPIAuto.h>

/// The page's list of the layers a 3D data service publishes for one scene, from which it adds
/// layers to the scene. The scene control makes one on the first read of its
/// "Layer3DServicesList" and hands out that object from then on. As yet the list is empty and
/// offers no script names.
class VXLayer3DServicesList : public FB::JSAPIAuto
{
public:
    VXLayer3DServicesList();
    ~VXLayer3DServicesList() override;
};
