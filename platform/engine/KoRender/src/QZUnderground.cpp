/*
 * An underground setting that starts hidden and stores a depth.
 */
#include <KoRender/QZUnderground.h>

namespace QZR
{
QZUnderground::QZUnderground()
{
    QZRenderObject::SetVisible(false);
}

QZUnderground::~QZUnderground() = default;

void QZUnderground::SetDepth(double depth)
{
    m_depth = depth;
}

} // namespace QZR
