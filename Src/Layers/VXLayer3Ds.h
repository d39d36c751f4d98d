#pragma once

#include <firebreath/JSAPIAuto.h>

namespace QZR
{
class QZScene3D;
}

/// The page's collection of the 3D layers of one scene; it fronts the engine scene's layer
/// collection. The scene object gives it the engine scene when it attaches and takes it back
/// when it detaches.
class VXLayer3Ds : public FB::JSAPIAuto
{
public:
    VXLayer3Ds();
    ~VXLayer3Ds() override;

    /// The engine scene whose layers the collection fronts; null while detached.
    QZR::QZScene3D* GetQZScene3D() const { return m_pQZScene3D; }
    /// Sets the engine scene (null to detach); the collection does not own it.
    void SetQZScene3D(QZR::QZScene3D* scene) { m_pQZScene3D = scene; }

private:
    QZR::QZScene3D* m_pQZScene3D = nullptr;
};
