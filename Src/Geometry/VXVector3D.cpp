#include "Geometry/VXVector3D.h"

VXVector3D::VXVector3D()
{
    registerProperty("X", FB::make_property(this, &VXVector3D::GetX, &VXVector3D::SetX));
    registerProperty("Y", FB::make_property(this, &VXVector3D::GetY, &VXVector3D::SetY));
    registerProperty("Z", FB::make_property(this, &VXVector3D::GetZ, &VXVector3D::SetZ));
    registerProperty("IsEmpty", FB::make_property(this, &VXVector3D::IsEmpty));
    registerProperty("Length", FB::make_property(this, &VXVector3D::GetLength));
    registerMethod("Equals", FB::make_method(this, &VXVector3D::Equals));
}

VXVector3D::VXVector3D(const QZR::QZVector3d& vector) : VXVector3D()
{
    m_vector = vector;
}

bool VXVector3D::Equals(const boost::shared_ptr<VXVector3D>& other) const
{
    return other && other->m_vector == m_vector;
}
