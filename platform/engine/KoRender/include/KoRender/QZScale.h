#pragma once

#include <KoRender/QZRenderObject.h>

namespace QZR
{
/// The scale bar of a scene and the scale of the current view. The scene makes it and deletes
/// it with itself; visible when made.
class QZScale : public QZRenderObject, public QZInstanceCounter<QZScale>
{
public:
    QZScale();
    ~QZScale() override;

    /// The scale of the current view as a fraction (1:1000 is 0.001); 0 until a view was drawn.
    double GetScale() const { return m_scale; }
    /// Sets the scale of the current view (the scene's drawing does this).
    void SetScale(double scale);

private:
    double m_scale = 0.0;
};

} // namespace QZR
