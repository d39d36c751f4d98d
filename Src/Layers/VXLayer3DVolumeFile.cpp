#include "Layers/VXLayer3DVolumeFile.h"

VXLayer3DVolumeFile::VXLayer3DVolumeFile() = default;

VXLayer3DVolumeFile::~VXLayer3DVolumeFile() = default;
