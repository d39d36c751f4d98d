#pragma once

#include "Layers/VXLayer3D.h"

/// The page's object of an oblique-photography model layer (type 15). It answers every script name
/// of VXLayer3D; the names of its own come with the file layers.
class VXLayer3DOSGBFile : public VXLayer3D
{
public:
    VXLayer3DOSGBFile();
    ~VXLayer3DOSGBFile() override;
};
