#pragma once

#include <KoRender/QZRenderObject.h>

namespace QZR
{
/// The star field behind a scene's globe. The scene makes it and deletes it with itself; visible
/// when made.
class QZStar3D : public QZRenderObject, public QZInstanceCounter<QZStar3D>
{
public:
    QZStar3D();
    ~QZStar3D() override;
};

} // namespace QZR
