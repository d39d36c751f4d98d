#include "VXLayer3DServicesList.h"

VXLayer3DServicesList::VXLayer3DServicesList() : FB::JSAPIAuto("<JSAPI-Auto Javascript Object>") {}

VXLayer3DServicesList::~VXLayer3DServicesList() = default;
