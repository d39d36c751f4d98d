/*
 * Wraps an engine compound geometry that keeps an ordered list of part geometries. The part
 * methods first ask Takeable whether a given object may hand its engine geometry on. They then ask
 * the engine to store it, and only on success turn the object into a view held by this compound
 * through TakeOver. Reads of parts wrap the engine's stored geometry in new views. Box and
 * position come from PartsBox, built over the defining points of all parts. Moving the compound
 * shifts those points by one offset.
 */
#include "Geometry3D/VXGeoCompound.h"

#include "Geometry/GeometryClasses.h"
#include "Geometry/VXBoundingBox.h"
#include "Geometry/VXPoint3D.h"

#include <KoGeometry/QZGeoCompound.h>
#include <KoGeometry3D/QZGeometry3D.h>
#include <KoToolkit/QZLogFile.h>
#include <boost/make_shared.hpp>
#include <cmath>

VXGeoCompound::VXGeoCompound()
{
    using S = VXGeoCompound;
    using E = QZR::QZGeoCompound;
    // Part count and Adjust are rows that read or write the engine compound directly through the
    // shape's typed engine object.
    registerClassMembers<S>(
        [](auto& r)
        {
            r.Get("PartCount", &S::Read<&E::GetSubCount>);
            r.Method("AddPart", &S::AddPart);
            r.Method("GetPart", &S::GetPart);
            r.Method("IndexOf", &S::IndexOf);
            r.Method("InsertPart", &S::InsertPart);
            r.Method("RemovePart", &S::RemovePart);
            r.Method("SetPart", &S::SetPart);
            // Tidies the parts: nested compounds give up their parts to this one; with true, parts
            // without valid coordinates go as well.
            r.Method("Adjust", &S::Write<&E::Adjust>);
        });
    // The new wrapper owns this engine compound until the geometry is handed elsewhere.
    SetQZGeometry(new QZR::QZGeoCompound());
}

int VXGeoCompound::AddPart(const boost::shared_ptr<VXGeometry>& part)
{
    QZR::QZGeoCompound* compound = GetEngine();
    QZR::QZGeometry* geometry = Takeable(part);
    // The part is handed over only after the engine accepts it, so a refused part keeps and still
    // owns its geometry.
    if (!compound || !geometry || !compound->AddCompound(geometry, true))
    {
        QZ_LOG(300, PLTX::PltxUnicodeString("AddPart: the part was not taken"));
        return -1;
    }
    TakeOver(part);
    // The new part is the last, so with two parts before the call the result is 2.
    return compound->GetSubCount() - 1;
}

boost::shared_ptr<VXGeometry> VXGeoCompound::GetPart(int index)
{
    const QZR::QZGeoCompound* compound = GetEngine();
    if (!compound || index < 0 || index >= compound->GetSubCount())
        return {};
    // The view shows the engine's own part and keeps this compound alive through its holder, so
    // the part outlives no owner.
    boost::shared_ptr<VXGeometry> view = WrapGeometry(compound->GetGeometry(index));
    if (view)
        view->SetHolder(Self());
    return view;
}

// Matches by engine geometry identity, not by equal content, scanning parts in order and returning
// the first hit.
int VXGeoCompound::IndexOf(const boost::shared_ptr<VXGeometry>& part) const
{
    const QZR::QZGeoCompound* compound = GetEngine();
    const QZR::QZGeometry* geometry = part ? part->GetQZGeometry() : nullptr;
    if (!compound || !geometry)
        return -1;
    for (int i = 0; i < compound->GetSubCount(); ++i)
    {
        if (compound->GetGeometry(i) == geometry)
            return i;
    }
    return -1;
}

bool VXGeoCompound::InsertPart(int index, const boost::shared_ptr<VXGeometry>& part)
{
    QZR::QZGeoCompound* compound = GetEngine();
    QZR::QZGeometry* geometry = Takeable(part);
    // The index check is left to the engine; on refusal the part object is left untouched.
    if (!compound || !geometry || !compound->InsertCompound(index, geometry))
    {
        QZ_LOG(300, PLTX::PltxUnicodeString("InsertPart: the part was not taken"));
        return false;
    }
    TakeOver(part);
    return true;
}

bool VXGeoCompound::RemovePart(int index)
{
    QZR::QZGeoCompound* compound = GetEngine();
    // The true argument makes the engine delete the removed part; any view of it made by GetPart
    // then shows a deleted geometry.
    return compound && compound->RemoveGeometry(index, true);
}

bool VXGeoCompound::SetPart(int index, const boost::shared_ptr<VXGeometry>& part)
{
    QZR::QZGeoCompound* compound = GetEngine();
    QZR::QZGeometry* geometry = Takeable(part);
    // The part at the index is replaced by the engine; the object changes only after that
    // succeeds.
    if (!compound || !geometry || !compound->SetCompound(index, geometry))
    {
        QZ_LOG(300, PLTX::PltxUnicodeString("SetPart: the part was not taken"));
        return false;
    }
    TakeOver(part);
    return true;
}

bool VXGeoCompound::IsEmpty() const
{
    const QZR::QZGeoCompound* compound = GetEngine();
    // Counts only parts; a compound whose parts hold no points is not empty.
    return compound && compound->GetSubCount() < 1;
}

QZR::QZGeometry* VXGeoCompound::Takeable(const boost::shared_ptr<VXGeometry>& part) const
{
    // Only an owner can hand its geometry on; a view's geometry belongs to something else.
    return part && part->GetAutoRelease() ? part->GetQZGeometry() : nullptr;
}

// Hand-over comes first so the object stops owning the geometry before it is tied to this compound
// as its holder.
void VXGeoCompound::TakeOver(const boost::shared_ptr<VXGeometry>& part)
{
    part->HandOverQZGeometry();
    part->SetHolder(Self());
}

QZR::QZBoundingBox VXGeoCompound::PartsBox() const
{
    // The box starts null and grows only with points that are read, so without parts it stays
    // null.
    QZR::QZBoundingBox box;
    if (const QZR::QZGeoCompound* compound = GetEngine())
    {
        QZR::QZGeometry3D::ForEachPoint3DOf(*compound,
                                            [&box](const PLTX::PltxPoint3D& p)
                                            {
                                                // Points of parts without valid coordinates take no
                                                // room.
                                                if (!std::isnan(p.x) && !std::isnan(p.y) &&
                                                    !std::isnan(p.z))
                                                    box.Extend(QZR::QZVector3d(p.x, p.y, p.z));
                                            });
    }
    return box;
}

boost::shared_ptr<VXBoundingBox> VXGeoCompound::GetBoundingBox() const
{
    if (!GetEngine())
        return {};
    // Even without parts a box object is returned, carrying the null box.
    return boost::make_shared<VXBoundingBox>(PartsBox());
}

boost::shared_ptr<VXPoint3D> VXGeoCompound::GetPosition() const
{
    if (!GetEngine())
        return {};
    // The centre of a null box is taken as given; the header documents (0, 0, 0).
    const QZR::QZVector3d center = PartsBox().GetCenter();
    return boost::make_shared<VXPoint3D>(PLTX::PltxPoint3D(center.x, center.y, center.z));
}

void VXGeoCompound::SetPosition(const boost::shared_ptr<VXPoint3D>& position)
{
    QZR::QZGeoCompound* compound = GetEngine();
    // The box is built before the checks because an empty one means there is nothing to move.
    const QZR::QZBoundingBox box = PartsBox();
    if (!compound || !position || box.IsNULL())
    {
        QZ_LOG(300, PLTX::PltxUnicodeString("Position: no point, or no part to move"));
        return;
    }
    const PLTX::PltxPoint3D to = position->GetValue();
    const QZR::QZVector3d from = box.GetCenter();
    // For a parts centre of (2, 4, 0) and a target of (5, 5, 1), every point moves by (3, 1, 1).
    const QZR::QZVector3d by(to.x - from.x, to.y - from.y, to.z - from.z);
    // The same offset for all points keeps each part's shape and their layout; a NaN coordinate
    // stays NaN after the addition.
    QZR::QZGeometry3D::MapPoints3DOf(
        *compound,
        [&by](const PLTX::PltxPoint3D& p)
        { return PLTX::PltxPoint3D(p.x + by.x, p.y + by.y, p.z + by.z); });
}
