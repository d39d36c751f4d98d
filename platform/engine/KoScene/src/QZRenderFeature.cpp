/*
 * Wraps a geometry for rendering. Create looks through a placemark to its innermost geometry and
 * picks the line, region or plain feature class by that geometry's type, but passes the original
 * geometry on. SetGeometry clones its argument, and TakeGeometry hands the geometry to the inner
 * feature, which then releases it itself. The 3D getters unwrap a placemark the same way and give
 * null when the result is not a QZGeometry3D.
 */
#include <KoGeometry/QZFeature.h>
#include <KoGeometry3D/QZGeoPlacemark.h>
#include <KoGeometry3D/QZGeometry3D.h>
#include <KoScene/QZRenderFeature.h>

namespace QZR
{
QZRenderFeature::QZRenderFeature(int kind) : m_kind(kind) {}

QZRenderFeature::QZRenderFeature(QZGeometry* geometry) : m_kind(5), m_feature(geometry) {}

QZRenderFeature::~QZRenderFeature() = default;

// Types 3 and 103 give QZRenderLine3D, and 5 and 105 give QZRenderRegion3D. A null geometry, or
// any other type, gives a plain QZRenderFeature.
std::unique_ptr<QZRenderFeature> QZRenderFeature::Create(QZGeometry* geometry)
{
    QZGeometry* inner = geometry;
    if (auto* placemark = dynamic_cast<QZGeoPlacemark*>(geometry))
        inner = placemark->GetInnestGeometry();
    const int type = inner ? inner->GetType() : 0;
    if (type == 3 || type == 103)
        return std::make_unique<QZRenderLine3D>(geometry);
    if (type == 5 || type == 105)
        return std::make_unique<QZRenderRegion3D>(geometry);
    return std::make_unique<QZRenderFeature>(geometry);
}

QZGeometry* QZRenderFeature::GetGeometry() const
{
    return m_feature.GetGeometry();
}

bool QZRenderFeature::SetGeometry(const QZGeometry* geometry)
{
    // The caller keeps its geometry; the feature owns the clone. A null argument clears the
    // geometry and still returns true.
    TakeGeometry(geometry ? geometry->Clone() : nullptr);
    return true;
}

void QZRenderFeature::TakeGeometry(QZGeometry* geometry)
{
    m_feature.SetGeometry(geometry);
    m_feature.SetAutoReleaseGeometry(true);
}

QZGeometry3D* QZRenderFeature::GetInestGeometry3D() const
{
    QZGeometry* geometry = GetGeometry();
    if (auto* placemark = dynamic_cast<QZGeoPlacemark*>(geometry))
        geometry = placemark->GetInnestGeometry();
    return dynamic_cast<QZGeometry3D*>(geometry);
}

QZStyle* QZRenderFeature::GetGeoStyle3D() const
{
    QZGeometry3D* geometry = GetInestGeometry3D();
    return geometry ? geometry->GetStyle3D() : nullptr;
}

} // namespace QZR
