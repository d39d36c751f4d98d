#include <KoRender/QZRenderObject.h>

namespace QZR
{
QZRenderObject::QZRenderObject() = default;

QZRenderObject::~QZRenderObject() = default;

void QZRenderObject::SetVisible(bool visible)
{
    m_visible = visible;
}

bool QZRenderObject::IsVisible() const
{
    return m_visible;
}

PLTX::PltxRect2D QZRenderObject::GetScissorBox() const
{
    return m_scissorBox;
}

void QZRenderObject::SetScissorBox(const PLTX::PltxRect2D& box)
{
    m_scissorBox = box;
}

bool QZRenderObject::GetScissorEnable() const
{
    return m_scissorEnable;
}

void QZRenderObject::SetScissorEnable(bool enable)
{
    m_scissorEnable = enable;
}

void QZRenderObject::SetInitialized(bool initialized)
{
    m_initialized = initialized;
}

bool QZRenderObject::IsInitialized() const
{
    return m_initialized;
}

} // namespace QZR
