#pragma once

#include <KoRender/QZRenderObject.h>

namespace QZR
{
/// The on-screen navigation controls of a scene. The scene makes it and deletes it with itself;
/// visible when made.
class QZControlPlane : public QZRenderObject, public QZInstanceCounter<QZControlPlane>
{
public:
    QZControlPlane();
    ~QZControlPlane() override;
};

} // namespace QZR
