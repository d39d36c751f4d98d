#include "Geometry3D/VXGeoCompound.h"

#include "Geometry/GeometryClasses.h"

#include <KoGeometry/QZGeoCompound.h>
#include <KoToolkit/QZLogFile.h>

VXGeoCompound::VXGeoCompound()
{
    using S = VXGeoCompound;
    using E = QZR::QZGeoCompound;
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
    SetQZGeometry(new QZR::QZGeoCompound());
}

int VXGeoCompound::AddPart(const boost::shared_ptr<VXGeometry>& part)
{
    QZR::QZGeoCompound* compound = GetEngine();
    QZR::QZGeometry* geometry = Takeable(part);
    if (!compound || !geometry || !compound->AddCompound(geometry, true))
    {
        QZ_LOG(300, PLTX::PltxUnicodeString("AddPart: the part was not taken"));
        return -1;
    }
    TakeOver(part);
    return compound->GetSubCount() - 1;
}

boost::shared_ptr<VXGeometry> VXGeoCompound::GetPart(int index)
{
    const QZR::QZGeoCompound* compound = GetEngine();
    if (!compound || index < 0 || index >= compound->GetSubCount())
        return {};
    boost::shared_ptr<VXGeometry> view = WrapGeometry(compound->GetGeometry(index));
    if (view)
        view->SetHolder(Self());
    return view;
}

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
    return compound && compound->RemoveGeometry(index, true);
}

bool VXGeoCompound::SetPart(int index, const boost::shared_ptr<VXGeometry>& part)
{
    QZR::QZGeoCompound* compound = GetEngine();
    QZR::QZGeometry* geometry = Takeable(part);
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
    return compound && compound->GetSubCount() < 1;
}

QZR::QZGeometry* VXGeoCompound::Takeable(const boost::shared_ptr<VXGeometry>& part) const
{
    // Only an owner can hand its geometry on; a view's geometry belongs to something else.
    return part && part->GetAutoRelease() ? part->GetQZGeometry() : nullptr;
}

void VXGeoCompound::TakeOver(const boost::shared_ptr<VXGeometry>& part)
{
    part->HandOverQZGeometry();
    part->SetHolder(Self());
}
