/*
 * Implements the script-facing 3D text part. The string and turn live in an engine sub-text value,
 * and the position lives in one point object made at construction and never replaced.
 * SetAnchorPoint, the X, Y and Z setters and Offset all write into that same object, so a page
 * holding the object from "AnchorPoint" sees every change. Clone gives its copy a point of its
 * own.
 */
#include "Geometry3D/VXTextPart3D.h"

#include "Conversions.h"
#include "Geometry/VXPoint3D.h"

#include <boost/make_shared.hpp>

// The anchor is made once here, so GetAnchorPoint and the X, Y and Z accessors act on one object
// for the part's whole life.
VXTextPart3D::VXTextPart3D() : m_anchor(boost::make_shared<VXPoint3D>())
{
    using T = VXTextPart3D;
    registerProperty("Rotation", FB::make_property(this, &T::GetRotation, &T::SetRotation));
    registerProperty("Text", FB::make_property(this, &T::GetText, &T::SetText));
    registerProperty("AnchorPoint",
                     FB::make_property(this, &T::GetAnchorPoint, &T::SetAnchorPoint));
    registerProperty("X", FB::make_property(this, &T::GetX, &T::SetX));
    registerProperty("Y", FB::make_property(this, &T::GetY, &T::SetY));
    registerProperty("Z", FB::make_property(this, &T::GetZ, &T::SetZ));
    registerMethod("Clone", FB::make_method(this, &T::Clone));
    registerMethod("Offset", FB::make_method(this, &T::Offset));
}

VXTextPart3D::~VXTextPart3D() = default;

double VXTextPart3D::GetRotation() const
{
    return m_sub.GetAngle();
}

void VXTextPart3D::SetRotation(double angle)
{
    m_sub.SetAngle(angle);
}

std::string VXTextPart3D::GetText() const
{
    return UnicodeToStdString(m_sub.GetText());
}

void VXTextPart3D::SetText(const std::string& text)
{
    m_sub.SetText(StdStringToUnicode(text));
}

boost::shared_ptr<VXPoint3D> VXTextPart3D::GetAnchorPoint() const
{
    return m_anchor;
}

void VXTextPart3D::SetAnchorPoint(const boost::shared_ptr<VXPoint3D>& point)
{
    // Only coordinates are copied, never the pointer, so anchor objects already handed out keep
    // tracking this part.
    if (point)
        m_anchor->SetValue(point->GetValue());
}

double VXTextPart3D::GetX() const
{
    return m_anchor->GetX();
}

void VXTextPart3D::SetX(double x)
{
    m_anchor->SetX(x);
}

double VXTextPart3D::GetY() const
{
    return m_anchor->GetY();
}

void VXTextPart3D::SetY(double y)
{
    m_anchor->SetY(y);
}

double VXTextPart3D::GetZ() const
{
    return m_anchor->GetZ();
}

void VXTextPart3D::SetZ(double z)
{
    m_anchor->SetZ(z);
}

boost::shared_ptr<VXTextPart3D> VXTextPart3D::Clone() const
{
    auto copy = boost::make_shared<VXTextPart3D>();
    copy->m_sub = m_sub;
    // Copying values rather than sharing the point keeps the two parts apart: moving one leaves
    // the other in place.
    copy->m_anchor->SetValue(m_anchor->GetValue());
    return copy;
}

void VXTextPart3D::Offset(double dx, double dy, double dz)
{
    // Example: an anchor at (1, 2, 3) offset by (0.5, 0, -3) ends at (1.5, 2, 0).
    const PLTX::PltxPoint3D p = m_anchor->GetValue();
    m_anchor->SetValue(PLTX::PltxPoint3D(p.x + dx, p.y + dy, p.z + dz));
}
