/*
 * Implements the part operations shared by the 3D line and region over the engine's QZGeoParts3D
 * interface, and instantiates them for QZGeoLine3D and QZGeoRegion3D at the end. Each operation
 * fetches the engine geometry, copies the page's point list into a plain array and hands its data
 * and count to the engine. Results come back as an index, -1, true or false. SetPart is built from
 * an insert and a delete, and it undoes the insert when the delete fails.
 */
#include "Geometry3D/VXGeoParts3D.h"

#include "Geometry/VXPoint3Ds.h"

#include <KoGeometry3D/QZGeoLine3D.h>
#include <KoGeometry3D/QZGeoRegion3D.h>
#include <KoToolkit/QZLogFile.h>
#include <boost/make_shared.hpp>

template <class Engine> int VXGeoParts3D<Engine>::GetPartCount() const
{
    const QZR::QZGeoParts3D* parts = this->GetEngine();
    return parts ? parts->GetSubCount() : 0;
}

template <class Engine>
int VXGeoParts3D<Engine>::AddPart(const boost::shared_ptr<VXPoint3Ds>& points)
{
    QZR::QZGeoParts3D* parts = this->GetEngine();
    if (!parts || !points)
        return -1;
    // The local copy gives a contiguous buffer whose data pointer and size stay valid for the
    // whole engine call.
    const PLTX::PltxArray<PLTX::PltxPoint3D> copy = points->GetArray();
    if (!parts->AddSub(copy.GetData(), static_cast<int>(copy.GetSize())))
    {
        QZ_LOG(300, PLTX::PltxUnicodeString("AddPart: the engine refused the part"));
        return -1;
    }
    // The part was appended, so its index is the count less one: with two parts before the call,
    // the new index is 2.
    return parts->GetSubCount() - 1;
}

template <class Engine> boost::shared_ptr<VXPoint3Ds> VXGeoParts3D<Engine>::GetPart(int index) const
{
    auto list = boost::make_shared<VXPoint3Ds>();
    const QZR::QZGeoParts3D* parts = this->GetEngine();
    const PLTX::PltxPoint3D* points = parts ? parts->GetPoints(index) : nullptr;
    if (points)
        list->GetArray().Append(points, static_cast<uint32_t>(parts->GetSubPntCount(index)));
    return list;
}

template <class Engine>
int VXGeoParts3D<Engine>::IndexOf(const boost::shared_ptr<VXPoint3Ds>& points) const
{
    const QZR::QZGeoParts3D* parts = this->GetEngine();
    if (!parts || !points || points->GetArray().IsEmpty())
        return -1;
    const PLTX::PltxArray<PLTX::PltxPoint3D>& wanted = points->GetArray();
    const uint32_t n = wanted.GetSize();
    // A part that matches only in its count and end points does not end the search.
    for (int i = 0; i < parts->GetSubCount(); ++i)
    {
        if (static_cast<uint32_t>(parts->GetSubPntCount(i)) != n)
            continue;
        const PLTX::PltxPoint3D* part = parts->GetPoints(i);
        // Counts are compared first, then the first and last points as a cheap filter, then the
        // inner points. Here n is at least 1, since an empty list returned -1 above, so part[n -
        // 1] stays in range.
        if (part[0] != wanted.ElementAt(0) || part[n - 1] != wanted.ElementAt(n - 1))
            continue;
        bool same = true;
        for (uint32_t k = 1; same && k + 1 < n; ++k)
            same = part[k] == wanted.ElementAt(k);
        if (same)
            return i;
    }
    return -1;
}

template <class Engine>
bool VXGeoParts3D<Engine>::InsertPart(int index, const boost::shared_ptr<VXPoint3Ds>& points)
{
    QZR::QZGeoParts3D* parts = this->GetEngine();
    if (!parts || !points)
        return false;
    const PLTX::PltxArray<PLTX::PltxPoint3D> copy = points->GetArray();
    return parts->InsertSub(index, copy.GetData(), static_cast<int>(copy.GetSize()));
}

template <class Engine> bool VXGeoParts3D<Engine>::RemovePart(int index)
{
    QZR::QZGeoParts3D* parts = this->GetEngine();
    return parts && parts->DelSub(index);
}

template <class Engine>
bool VXGeoParts3D<Engine>::SetPart(int index, const boost::shared_ptr<VXPoint3Ds>& points)
{
    QZR::QZGeoParts3D* parts = this->GetEngine();
    if (!parts || !points)
        return false;
    // The new part goes in before the old one, which then goes.
    const PLTX::PltxArray<PLTX::PltxPoint3D> copy = points->GetArray();
    if (!parts->InsertSub(index, copy.GetData(), static_cast<int>(copy.GetSize())))
    {
        QZ_LOG(300, PLTX::PltxUnicodeString("SetPart: the engine refused the new part"));
        return false;
    }
    // After the insert, the old part sits one place further on: replacing part 2 inserts at 2 and
    // then deletes at 3.
    if (parts->DelSub(index + 1))
        return true;
    // No old part went (none was there): the new one is taken out again, so that a failed
    // replacement changes nothing.
    parts->DelSub(index);
    QZ_LOG(400, PLTX::PltxUnicodeString("SetPart: the engine kept the old part"));
    return false;
}

template class VXGeoParts3D<QZR::QZGeoLine3D>;
template class VXGeoParts3D<QZR::QZGeoRegion3D>;
