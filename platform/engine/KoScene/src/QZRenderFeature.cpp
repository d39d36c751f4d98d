#include <KoGeometry/QZGeometry.h>
#include <KoScene/QZRenderFeature.h>

namespace QZR
{
QZRenderFeature::QZRenderFeature(int kind) : m_kind(kind) {}

QZRenderFeature::~QZRenderFeature()
{
    m_feature.ClearGeometry();
}

bool QZRenderFeature::SetGeometry(const QZGeometry* geometry)
{
    TakeGeometry(geometry ? geometry->Clone() : nullptr);
    return true;
}

void QZRenderFeature::TakeGeometry(QZGeometry* geometry)
{
    m_feature.SetGeometry(geometry);
    m_geometry.reset(geometry);
}

} // namespace QZR
