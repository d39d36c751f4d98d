/*
 * Exposes an engine 3D vector to the page; the constructor taking a vector delegates to the
 * default one to register the names, then copies the value.
 */
#include "Geometry/VXVector3D.h"

VXVector3D::VXVector3D()
{
    registerClassMembers<VXVector3D>(
        [](auto& r)
        {
            r.GetSet("X", &VXVector3D::GetX, &VXVector3D::SetX);
            r.GetSet("Y", &VXVector3D::GetY, &VXVector3D::SetY);
            r.GetSet("Z", &VXVector3D::GetZ, &VXVector3D::SetZ);
            r.Get("IsEmpty", &VXVector3D::IsEmpty);
            r.Get("Length", &VXVector3D::GetLength);
            r.Method("Equals", &VXVector3D::Equals);
        });
}

VXVector3D::VXVector3D(const QZR::QZVector3d& vector) : VXVector3D()
{
    m_vector = vector;
}

bool VXVector3D::Equals(const boost::shared_ptr<VXVector3D>& other) const
{
    // Compares through the engine vector's equality; a null other gives false, not an error.
    return other && other->m_vector == m_vector;
}
