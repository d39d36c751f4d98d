/*
 * Wraps one engine box by value for the page. Corner and centre reads build new vector objects
 * from the box, and corner writes copy a vector's value in, so no vector stays linked to the box.
 * The box constructor delegates to the default one, so the scripted names are registered before
 * the value is set.
 */
#include "Geometry/VXBoundingBox.h"

#include "Geometry/VXVector3D.h"

#include <KoToolkit/QZLogFile.h>
#include <boost/make_shared.hpp>

VXBoundingBox::VXBoundingBox()
{
    using S = VXBoundingBox;
    registerClassMembers<S>(
        [](auto& r)
        {
            r.Get("Center", &S::GetCenter);
            r.GetSet("Lower", &S::GetLower, &S::SetLower);
            r.GetSet("Upper", &S::GetUpper, &S::SetUpper);
            r.Get("IsEmpty", &S::IsEmpty);
            r.Method("Equals", &S::Equals);
        });
}

VXBoundingBox::VXBoundingBox(const QZR::QZBoundingBox& box) : VXBoundingBox()
{
    m_box = box;
}

boost::shared_ptr<VXVector3D> VXBoundingBox::GetCenter() const
{
    return boost::make_shared<VXVector3D>(m_box.GetCenter());
}

boost::shared_ptr<VXVector3D> VXBoundingBox::GetLower() const
{
    return boost::make_shared<VXVector3D>(m_box.GetMin());
}

void VXBoundingBox::SetLower(const boost::shared_ptr<VXVector3D>& lower)
{
    // A null vector is logged at level 300 and ignored, and the corner keeps its old value.
    if (!lower)
    {
        QZ_LOG(300, PLTX::PltxUnicodeString("Lower: no vector given"));
        return;
    }
    m_box.SetMin(lower->GetValue());
}

boost::shared_ptr<VXVector3D> VXBoundingBox::GetUpper() const
{
    return boost::make_shared<VXVector3D>(m_box.GetMax());
}

void VXBoundingBox::SetUpper(const boost::shared_ptr<VXVector3D>& upper)
{
    if (!upper)
    {
        QZ_LOG(300, PLTX::PltxUnicodeString("Upper: no vector given"));
        return;
    }
    m_box.SetMax(upper->GetValue());
}

bool VXBoundingBox::Equals(const boost::shared_ptr<VXBoundingBox>& other) const
{
    if (!other)
        return false;
    // The lower corners are compared first, and the first difference stops the check; the negated
    // == means the engine vector needs only an equality operator.
    if (!(other->m_box.GetMin() == m_box.GetMin()))
        return false;
    return other->m_box.GetMax() == m_box.GetMax();
}
