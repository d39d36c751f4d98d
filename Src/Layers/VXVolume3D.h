#pragma once

#include "Base/EngineHolder.h"

#include <KoScene/QZLayer3D.h>
#include <firebreath/JSAPIAuto.h>

/// The page's object of the volume of a volume layer, bound to the layer it came from (never
/// owning it). Its script names come with the volume layers.
class VXVolume3D : public FB::JSAPIAuto
{
public:
    VXVolume3D();
    ~VXVolume3D() override;

    /// Binds the object to a layer (null for none).
    void SetLayer(QZR::QZLayer3D* layer);
    /// The layer; null when there is none or it no longer exists.
    QZR::QZLayer3D* GetLayer() const;

private:
    EngineHolder<QZR::QZLayer3D> m_layer{nullptr, false};
};
