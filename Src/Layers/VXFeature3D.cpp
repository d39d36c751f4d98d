/*
 * Wraps one engine KML feature for the page, making and owning a fresh feature from the KML
 * factory when the object is built. The layer and identifier it records are only remembered; the
 * object never deletes the layer.
 */
#include "Layers/VXFeature3D.h"

#include <KoScene/QZKmlFactory.h>
#include <KoScene/QZKmlFeature3D.h>
#include <KoScene/QZLayer3D.h>

VXFeature3D::VXFeature3D()
{
    // Without a factory the holder stays empty, so GetQZFeature returns null until SetQZFeature is
    // called.
    if (QZR::QZKmlFactory* factory = QZR::QZKmlFactory::GetKmlFactory())
        m_feature.Reset(factory->CreateKmlFeature());
}

VXFeature3D::~VXFeature3D() = default;

void VXFeature3D::SetQZFeature(QZR::QZKmlFeature3D* feature)
{
    m_feature.Reset(feature);
}

QZR::QZKmlFeature3D* VXFeature3D::GetQZFeature() const
{
    return m_feature.Get();
}

void VXFeature3D::SetAutoRelease(bool owned)
{
    m_feature.SetOwned(owned);
}

bool VXFeature3D::GetAutoRelease() const
{
    return m_feature.IsOwned();
}

void VXFeature3D::SetLayer3D(QZR::QZLayer3D* layer, int id)
{
    m_layer.Reset(layer);
    m_id = id;
}

QZR::QZLayer3D* VXFeature3D::GetLayer3D() const
{
    return m_layer.Get();
}
