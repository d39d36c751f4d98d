#pragma once

#include <KoRender/QZRenderObject.h>

namespace QZR
{
/// The underground of a scene: what is drawn below the globe's surface where it is cut away.
/// The scene makes it and deletes it with itself; hidden when made.
class QZUnderground : public QZRenderObject, public QZInstanceCounter<QZUnderground>
{
public:
    QZUnderground();
    ~QZUnderground() override;

    /// How deep the underground reaches, in metres (100 when made).
    double GetDepth() const { return m_depth; }
    void SetDepth(double depth);

private:
    double m_depth = 100.0;
};

} // namespace QZR
