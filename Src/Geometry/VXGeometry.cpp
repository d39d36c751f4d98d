/*
 * Implements the page-side base wrapper around one engine geometry kept in an EngineHolder, which
 * records whether the wrapper owns it and must delete it. Most reads and edits first fetch the
 * engine geometry through GetQZGeometry, and they do nothing or answer 0, false or null when there
 * is none. Replacement goes through SetQZGeometry, which consults the class hook Fits before
 * resetting the holder. Clone and Mirror make a wrapper of the matching class from the type code
 * and then install an engine copy in it. The destructor releases the geometry, so an owned one
 * dies with its wrapper.
 */
#include "Geometry/VXGeometry.h"

#include "Base/EngineHandles.h"
#include "Geometry/GeometryClasses.h"
#include "Geometry/VXPoint2D.h"
#include "Geometry/VXRectangle2D.h"

#include <KoGeometry/QZGeoCompound.h>
#include <KoGeometry/QZGeoText.h>
#include <KoGeometry/QZGeometry.h>
#include <KoGeometry/QZGeometryManager.h>
#include <KoToolkit/QZLogFile.h>
#include <boost/make_shared.hpp>
#include <cmath>

namespace
{
// Type code of a compound, whose bounds follow parts that change behind its back.
} // namespace

VXGeometry::VXGeometry()
{
    using S = VXGeometry;
    registerClassMembers<S>(
        [](auto& r)
        {
            r.GetSet("ID", &S::GetID, &S::SetID);
            r.Get("Type", &S::GetType);
            r.Get("Bounds", &S::GetBounds);
            r.Get("InnerPoint", &S::GetInnerPoint);
            r.Get("IsEmpty", &S::IsEmpty);
            r.Get("IsValid", &S::IsValid);
            r.Method("FromXML", &S::FromXML);
            r.Method("HitTest", &S::HitTest);
            r.Method("Mirror", &S::Mirror);
            r.Method("Offset", &S::Offset);
            r.Method("Resize", &S::Resize);
            r.Method("Rotate", &S::Rotate);
            r.Method("Inflate", &S::Inflate);
            r.Method("SetEmpty", &S::SetEmpty);
            r.Method("GetQZGeoObject", &S::GetQZGeoObject);
            r.Method("SetQZGeoObject", &S::SetQZGeoObject);
            r.Method("Clone", &S::Clone);
            r.Method("SetAutoRelease", &S::SetAutoRelease);
            r.Method("GetAutoRelease", &S::GetAutoRelease);
        });
}

VXGeometry::~VXGeometry()
{
    ReleaseQZGeometry();
}

int VXGeometry::GetID() const
{
    const QZR::QZGeometry* geometry = GetQZGeometry();
    return geometry ? geometry->GetID() : 0;
}

void VXGeometry::SetID(int id)
{
    if (QZR::QZGeometry* geometry = GetQZGeometry())
        geometry->SetID(id);
}

boost::shared_ptr<VXRectangle2D> VXGeometry::GetBounds() const
{
    QZR::QZGeometry* geometry = GetQZGeometry();
    if (!geometry)
        return {};
    // A compound's bounds follow parts that can change without it knowing, so its cached bounds
    // are marked dirty and GetBounds then recomputes them.
    if (geometry->GetType() == QZR::QZGeoCompound::kType)
        geometry->SetBoundsDirty(true);
    return boost::make_shared<VXRectangle2D>(geometry->GetBounds());
}

boost::shared_ptr<VXPoint2D> VXGeometry::GetInnerPoint() const
{
    const QZR::QZGeometry* geometry = GetQZGeometry();
    if (!geometry)
        return {};
    return boost::make_shared<VXPoint2D>(geometry->GetInnerPoint());
}

bool VXGeometry::IsEmpty() const
{
    return false;
}

bool VXGeometry::IsValid() const
{
    const QZR::QZGeometry* geometry = GetQZGeometry();
    return geometry && geometry->IsValid();
}

bool VXGeometry::FromXML(const std::string&)
{
    return false;
}

bool VXGeometry::HitTest(const boost::shared_ptr<VXPoint2D>& point, double tolerance) const
{
    const QZR::QZGeometry* geometry = GetQZGeometry();
    return geometry && point && geometry->HitTest(point->GetValue(), tolerance);
}

boost::shared_ptr<VXGeometry> VXGeometry::Mirror(const boost::shared_ptr<VXPoint2D>& first,
                                                 const boost::shared_ptr<VXPoint2D>& second)
{
    // The mirror line needs both points, so a missing one is logged and gives null before any copy
    // is made.
    if (!first || !second)
    {
        QZ_LOG(300, PLTX::PltxUnicodeString("Mirror: a point is missing"));
        return {};
    }
    // The clone is mirrored instead of this object, so this geometry stays unchanged.
    boost::shared_ptr<VXGeometry> copy = Clone();
    if (copy)
        copy->GetQZGeometry()->Mirror(first->GetValue(), second->GetValue());
    return copy;
}

void VXGeometry::Offset(double dx, double dy)
{
    if (QZR::QZGeometry* geometry = GetQZGeometry())
        geometry->Offset(dx, dy);
}

void VXGeometry::Resize(const boost::shared_ptr<VXRectangle2D>& rect)
{
    QZR::QZGeometry* geometry = GetQZGeometry();
    if (!geometry || !rect)
        return;
    geometry->Resize(rect->GetValue());
    if (geometry->GetType() == QZR::QZGeoText::kType)
    {
        // A flipped rectangle gives the text negative sizes; the text is drawn with their sizes.
        if (auto* text = dynamic_cast<QZR::QZGeoText*>(geometry))
        {
            QZR::QZTextStyle* style = text->GetTextStyle();
            // Absolute values turn a width of -20 into 20 and leave positive sizes as they are.
            style->SetWidth(std::fabs(style->GetWidth()));
            style->SetHeight(std::fabs(style->GetHeight()));
        }
    }
}

void VXGeometry::Rotate(const boost::shared_ptr<VXPoint2D>& center, double angle)
{
    QZR::QZGeometry* geometry = GetQZGeometry();
    if (geometry && center)
        geometry->Rotate(center->GetValue(), angle);
}

void VXGeometry::Inflate(double dx, double dy)
{
    if (QZR::QZGeometry* geometry = GetQZGeometry())
        geometry->Inflate(dx, dy);
}

void VXGeometry::SetEmpty()
{
    if (QZR::QZGeometry* geometry = GetQZGeometry())
        geometry->Clear();
}

boost::shared_ptr<VXGeometry> VXGeometry::Clone()
{
    const QZR::QZGeometry* geometry = GetQZGeometry();
    // The wrapper is made first, so a null geometry or a type code without a wrapper class gives
    // null before the engine is asked for a copy.
    boost::shared_ptr<VXGeometry> copy = CreateWrapperByType(geometry);
    if (!copy)
        return {};
    QZR::QZGeometry* engineCopy = QZR::QZGeometryManager::CloneGeometry(geometry);
    if (!engineCopy)
    {
        QZ_LOG(400, PLTX::PltxUnicodeString("Clone: the engine could not copy the geometry"));
        return {};
    }
    // The copy replaces the new wrapper's own empty engine geometry, which that wrapper owns and
    // so deletes; the copy is then owned while the wrapper's flag is up.
    copy->SetQZGeometry(engineCopy);
    return copy;
}

void VXGeometry::SetAutoRelease(bool owned)
{
    // SetOwned answers false when raising the flag over a view is refused; the flag stays down,
    // and only the log records the refusal.
    if (!m_geometry.SetOwned(owned))
        QZ_LOG(300,
               PLTX::PltxUnicodeString("SetAutoRelease: a geometry this wrapper does not own "
                                       "stays a view"));
}

bool VXGeometry::GetAutoRelease() const
{
    return m_geometry.IsOwned();
}

int32_t VXGeometry::GetQZGeoObject() const
{
    return EngineHandles::ToHandle(GetQZGeometry());
}

void VXGeometry::SetQZGeoObject(int32_t handle)
{
    // 0 means no geometry: the current one is released (deleted when owned), and the wrapper stays
    // usable but empty.
    if (handle == 0)
    {
        SetQZGeometry(nullptr);
        return;
    }
    // Unknown and stale handles give null here, so they leave the current geometry untouched.
    QZR::QZGeometry* geometry = EngineHandles::FromHandle<QZR::QZGeometry>(handle);
    if (!geometry)
    {
        QZ_LOG(400, PLTX::PltxUnicodeString("SetQZGeoObject: no live geometry behind the handle"));
        return;
    }
    SetQZGeometry(geometry);
}

bool VXGeometry::SetQZGeometry(QZR::QZGeometry* geometry)
{
    // Null skips the class check, so a wrapper can always be emptied; a rejected geometry is
    // logged with its type code and the holder keeps its old one.
    if (geometry && !Fits(*geometry))
    {
        QZ_LOG(400,
               PLTX::PltxUnicodeString().Format("a geometry of type %d does not fit this wrapper",
                                                geometry->GetType()));
        return false;
    }
    m_geometry.Reset(geometry);
    return true;
}

void VXGeometry::ReleaseQZGeometry()
{
    m_geometry.Reset(nullptr);
}

void VXGeometry::HandOverQZGeometry()
{
    // From here on another engine object deletes the geometry, so the holder keeps showing it and
    // must never delete it.
    m_geometry.HandOver();
}

QZR::QZGeometry* VXGeometry::GetQZGeometry() const
{
    return m_geometry.Get();
}

int VXGeometry::GetType() const
{
    const QZR::QZGeometry* geometry = GetQZGeometry();
    return geometry ? geometry->GetType() : 0;
}

boost::shared_ptr<VXGeometry> VXGeometry::CreateWrapperByType(const QZR::QZGeometry* geometry)
{
    if (!geometry)
        return {};
    return CreateGeometryByType(geometry->GetType());
}

// The base accepts every class; subclasses can override this protected hook, which SetQZGeometry
// consults before any replacement.
bool VXGeometry::Fits(const QZR::QZGeometry&) const
{
    return true;
}
