#pragma once

#include "Base/CollectionKey.h"

#include <KoBase/PltxArray.h>
#include <KoToolkit/QZLogFile.h>
#include <boost/make_shared.hpp>
#include <boost/shared_ptr.hpp>
#include <cstdint>
#include <firebreath/JSAPIAuto.h>

/// The shared part of the point lists VXPoint2Ds and VXPoint3Ds: points of type Item (a point
/// value object whose engine value is Point) held by value in an engine array.
///
/// Indexes are taken as unsigned, so a negative index counts as a very large one: "get_Item"
/// and "set_Item" raise the array's out-of-range error for an index not below "Count";
/// "Insert" beyond the end appends; "RemoveAt" removes what lies in range. Every point handed
/// out is a new object holding a copy, and every point given is copied in.
template <class Item, class Point> class VXPointList : public FB::JSAPIAuto
{
public:
    /// "Count": the number of points in the list.
    int GetCount() const { return static_cast<int>(m_points.GetSize()); }
    /// "IsEmpty": true when the list holds no point.
    bool IsEmpty() const { return m_points.GetSize() == 0; }
    /// A copy of the point at the index.
    boost::shared_ptr<Item> GetItem(int index) const
    {
        return boost::make_shared<Item>(m_points.GetAt(static_cast<uint32_t>(index)));
    }
    /// Copies the point into the place at the index; a null point changes nothing.
    void SetItem(int index, const boost::shared_ptr<Item>& point)
    {
        if (!point)
        {
            QZ_LOG(300, PLTX::PltxUnicodeString("set_Item: no point given"));
            return;
        }
        m_points.SetAt(static_cast<uint32_t>(index), point->GetValue());
    }
    /// Appends a copy and returns its index; -1 for a null point.
    int Add(const boost::shared_ptr<Item>& point)
    {
        if (!point)
        {
            QZ_LOG(300, PLTX::PltxUnicodeString("Add: no point given"));
            return -1;
        }
        return static_cast<int>(m_points.Add(point->GetValue()));
    }
    /// "RemoveAll": removes every point.
    void RemoveAll() { m_points.RemoveAll(); }
    /// Removes up to count points from the index on; returns how many went.
    int RemoveAt(int index, int count)
    {
        if (!IsEntryPosition(index, static_cast<int>(m_points.GetSize()), "RemoveAt"))
            return 0;
        return static_cast<int>(
            m_points.RemoveAt(static_cast<uint32_t>(index), static_cast<uint32_t>(count)));
    }
    /// Inserts a copy before the index; true when the list grew (false for a null point).
    bool Insert(const boost::shared_ptr<Item>& point, int index)
    {
        if (!point)
        {
            QZ_LOG(300, PLTX::PltxUnicodeString("Insert: no point given"));
            return false;
        }
        const uint32_t before = m_points.GetSize();
        m_points.InsertAt(static_cast<uint32_t>(index), point->GetValue(), 1);
        return m_points.GetSize() != before;
    }

    /// The engine array, for the objects that pass the points to the engine.
    const PLTX::PltxArray<Point>& GetArray() const { return m_points; }
    PLTX::PltxArray<Point>& GetArray() { return m_points; }

protected:
    VXPointList()
    {
        using List = VXPointList<Item, Point>;
        registerClassMembers<List>(
            [](auto& r)
            {
                r.Get("Count", &List::GetCount);
                r.Get("IsEmpty", &List::IsEmpty);
                r.Method("get_Item", &List::GetItem);
                r.Method("set_Item", &List::SetItem);
                r.Method("Add", &List::Add);
                r.Method("RemoveAll", &List::RemoveAll);
                r.Method("RemoveAt", &List::RemoveAt);
                r.Method("Insert", &List::Insert);
            });
    }

private:
    PLTX::PltxArray<Point> m_points;
};
