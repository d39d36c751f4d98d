#include "Layers/VXLayer3DOSGBFile.h"

VXLayer3DOSGBFile::VXLayer3DOSGBFile() = default;

VXLayer3DOSGBFile::~VXLayer3DOSGBFile() = default;
