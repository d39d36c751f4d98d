#include "VXBubbles.h"

VXBubbles::VXBubbles() : FB::JSAPIAuto("<JSAPI-Auto Javascript Object>") {}

VXBubbles::~VXBubbles()
{
    m_pQZScene3D = nullptr;
}
