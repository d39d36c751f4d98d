#include "Layers/VXVolume3D.h"

#include <KoScene/QZLayer3D.h>

VXVolume3D::VXVolume3D() = default;

VXVolume3D::~VXVolume3D() = default;

void VXVolume3D::SetLayer(QZR::QZLayer3D* layer)
{
    m_layer.Reset(layer);
}

QZR::QZLayer3D* VXVolume3D::GetLayer() const
{
    return m_layer.Get();
}
