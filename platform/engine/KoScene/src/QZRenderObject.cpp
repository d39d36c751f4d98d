/*
 * Holds a render object's visibility flag, which is set and read with no other effect.
 */
#include <KoScene/QZRenderObject.h>

namespace QZR
{
QZRenderObject::QZRenderObject() = default;

QZRenderObject::~QZRenderObject() = default;

void QZRenderObject::SetVisible(bool visible)
{
    m_visible = visible;
}

bool QZRenderObject::GetVisible() const
{
    return m_visible;
}

} // namespace QZR
