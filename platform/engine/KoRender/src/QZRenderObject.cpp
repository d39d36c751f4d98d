/*
 * Holds visibility, an initialized flag and an optional scissor box with its enable flag. The
 * scissor state is created only when first needed, and until then reads give an empty box and
 * disabled.
 */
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
    return m_swipe ? m_swipe->box : PLTX::PltxRect2D();
}

void QZRenderObject::SetScissorBox(const PLTX::PltxRect2D& box)
{
    if (!m_swipe)
        m_swipe = std::make_unique<Swipe>();
    m_swipe->box = box;
}

bool QZRenderObject::GetScissorEnable() const
{
    return m_swipe && m_swipe->enable;
}

void QZRenderObject::SetScissorEnable(bool enable)
{
    // Disabling before any scissor state exists does not allocate it.
    if (!m_swipe && !enable)
        return;
    if (!m_swipe)
        m_swipe = std::make_unique<Swipe>();
    m_swipe->enable = enable;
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
