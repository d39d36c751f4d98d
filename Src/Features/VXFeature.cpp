/*
 * Pairs an embedded engine feature record with the geometry object last given to it. The record
 * only refers to that object's engine geometry, and takes its identifier from it. The kept shared
 * pointer is what "Geometry" reads back, so the record and the object are set and cleared
 * together.
 */
#include "Features/VXFeature.h"

#include "Geometry/VXGeometry.h"

#include <KoGeometry/QZGeometry.h>
#include <boost/make_shared.hpp>

VXFeature::VXFeature()
{
    using S = VXFeature;
    registerClassMembers<S>(
        [](auto& r)
        {
            r.GetSet("ID", &S::GetID, &S::SetID);
            r.GetSet("Geometry", &S::GetGeometry, &S::SetGeometry);
            r.Method("Clone", &S::Clone);
        });
}

VXFeature::~VXFeature()
{
    // Unhooks the record from the engine geometry of the kept object before the members are
    // destroyed.
    m_feature.ClearGeometry();
}

int VXFeature::GetID() const
{
    return m_feature.GetID();
}

void VXFeature::SetID(int id)
{
    m_feature.SetID(id);
}

boost::shared_ptr<VXGeometry> VXFeature::GetGeometry() const
{
    return m_geometry;
}

void VXFeature::SetGeometry(const boost::shared_ptr<VXGeometry>& geometry)
{
    QZR::QZGeometry* engineGeometry = geometry ? geometry->GetQZGeometry() : nullptr;
    // The same engine geometry as the one already kept changes nothing, not even the identifier.
    if (m_geometry && m_geometry->GetQZGeometry() == engineGeometry)
        return;
    m_feature.ClearGeometry();
    m_geometry = geometry;
    // A null geometry, or one without an engine geometry, leaves the feature with no geometry and
    // its identifier unchanged.
    if (!engineGeometry)
    {
        m_feature.ClearGeometry();
        return;
    }
    m_feature.SetGeometry(engineGeometry);
    // The engine geometry's identifier becomes the feature's; a geometry with ID 7 makes "ID" read
    // 7.
    m_feature.SetID(engineGeometry->GetID());
    // The record reads as unmodified right after it is linked to the geometry.
    m_feature.SetModified(false);
}

boost::shared_ptr<VXFeature> VXFeature::Clone() const
{
    auto copy = boost::make_shared<VXFeature>();
    if (m_geometry)
    {
        // If cloning the geometry fails, the copy has no geometry and does not take this feature's
        // identifier.
        if (boost::shared_ptr<VXGeometry> geometry = m_geometry->Clone())
            copy->SetGeometry(geometry);
    }
    return copy;
}
