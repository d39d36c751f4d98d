#pragma once

#include "Layers/VXLayer3D.h"

/// The page's object of a volume layer (type 21). It answers every script name of VXLayer3D; the
/// names of its own come with the file layers.
class VXLayer3DVolumeFile : public VXLayer3D
{
public:
    VXLayer3DVolumeFile();
    ~VXLayer3DVolumeFile() override;
};
