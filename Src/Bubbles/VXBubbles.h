#pragma once

#include <firebreath/JSAPIAuto.h>

namespace QZR
{
class QZScene3D;
}

/// The page's collection of the bubbles of one engine scene; the scene's own bubble list is the
/// only list. The scene control makes it on the first read of "Bubbles", gives it the scene
/// and takes the scene back when it shuts down.
class VXBubbles : public FB::JSAPIAuto
{
public:
    VXBubbles();
    ~VXBubbles() override;

    /// The engine scene whose bubbles the collection fronts (not owned); null while it has none.
    QZR::QZScene3D* GetQZScene3D() const { return m_pQZScene3D; }
    void SetQZScene3D(QZR::QZScene3D* scene) { m_pQZScene3D = scene; }

private:
    QZR::QZScene3D* m_pQZScene3D = nullptr;
};
