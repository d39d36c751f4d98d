#pragma once

#include <firebreath/JSAPIAuto.h>

/// The page's list of the scenes a 3D data service publishes, from which it opens one with the
/// scene's "Open". The scene control makes one on the first read of its "SceneServicesList"
/// and hands out that object from then on. As yet the list is empty and offers no script
/// names.
class VXSceneServicesList : public FB::JSAPIAuto
{
public:
    VXSceneServicesList();
    ~VXSceneServicesList() override;
};
