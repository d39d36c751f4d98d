#pragma once

#include <KoBase/QZObject.h>

namespace QZR
{
/// Base of the engine's render objects that a scene owns (grid, sun light, atmosphere and the
/// like): they can be shown or hidden. Visible when made.
class QZRenderObject : public QZObject
{
public:
    QZRenderObject();
    ~QZRenderObject() override;

    /// Shows (true) or hides (false) the object.
    virtual void SetVisible(bool visible);
    /// True while the object is shown.
    virtual bool GetVisible() const;

private:
    bool m_visible = true;
};

} // namespace QZR
