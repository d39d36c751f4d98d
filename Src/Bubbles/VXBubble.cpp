#include "VXBubble.h"

#include <KoRender/QZBubble.h>

VXBubble::VXBubble()
    : FB::JSAPIAuto("<JSAPI-Auto Javascript Object>"), m_bubble(new QZR::QZBubble())
{
}

VXBubble::~VXBubble() = default;

void VXBubble::ReleaseQZBubble()
{
    m_bubble.Reset(nullptr);
}
