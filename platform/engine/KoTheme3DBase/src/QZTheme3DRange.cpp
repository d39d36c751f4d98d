/*
 * Keeps a classed map as a list of breakpoint values beside a list of item records. The records
 * are owned by m_records and reached through the pointers in m_items. Breakpoints i and i+1 bound
 * range i, which FindRange searches, and the index accessors check the index against GetCount
 * before they touch a record. Copying makes fresh records instead of sharing pointers. ToXML and
 * FromXML write and read both lists under a "range" root.
 */
#include "Theme3DXml.h"

#include <KoTheme3DBase/QZTheme3DRange.h>
#include <algorithm>
#include <utility>

namespace QZR
{
using PLTX::PltxUnicodeString;

QZTheme3DRange::QZTheme3DRange() = default;

QZTheme3DRange::QZTheme3DRange(const QZTheme3DRange& other)
    : QZTheme3D(other), m_values(other.m_values), m_classType(other.m_classType)
{
    // Each record is made anew in this map's own store, so two maps never point at the same item.
    for (const QZTheme3DItem* item : other.m_items)
        m_items.push_back(m_records.Make(*item));
}

QZTheme3DRange& QZTheme3DRange::operator=(const QZTheme3DRange& other)
{
    if (this != &other)
    {
        // Copied whole first, so that running out of memory leaves this map as it was.
        QZTheme3DRange copy(other);
        // The base part is assigned straight from other, and only this class's own lists come from
        // the copy. The old lists leave in the copy, which frees them at the end of the block.
        QZTheme3D::operator=(other);
        m_values.swap(copy.m_values);
        m_records = std::move(copy.m_records);
        m_items.swap(copy.m_items);
        m_classType = other.m_classType;
    }
    return *this;
}

QZTheme3DRange::~QZTheme3DRange() = default;

bool QZTheme3DRange::SetValueAt(int index, double value)
{
    if (index < 0 || index >= static_cast<int>(m_values.size()))
        return false;
    m_values[index] = value;
    return true;
}

int QZTheme3DRange::FindRange(double value, int ranges) const
{
    // Each breakpoint is read once, as the end of one range and then the start of the next.
    const int count = std::min(ranges, static_cast<int>(m_values.size()) - 1);
    // An empty list, a single breakpoint, or ranges of zero or less leaves no range to search.
    if (count <= 0)
        return -1;
    const double* breakpoints = m_values.data();
    double start = breakpoints[0];
    for (int i = 0; i < count; ++i)
    {
        const double end = breakpoints[i + 1];
        // Each range includes its start and excludes its end. With breakpoints {0, 10, 20} and
        // ranges 5, count is 2. A value of 15 misses [0, 10), matches [10, 20) and returns 1,
        // while 20 matches nothing and gives -1.
        if (start <= value && value < end)
            return i;
        start = end;
    }
    return -1;
}

bool QZTheme3DRange::Add(double value, const QZTheme3DItem& item)
{
    m_values.push_back(value);
    // The new record goes before the current last one, so the last item stays last: [A, B] becomes
    // [A, C, B]. Into an empty list it simply goes first. The value is appended at the end
    // regardless.
    m_items.insert(m_items.empty() ? m_items.end() : m_items.end() - 1, m_records.Make(item));
    return true;
}

bool QZTheme3DRange::Append(double value, const QZTheme3DItem& item)
{
    m_values.push_back(value);
    m_items.push_back(m_records.Make(item));
    return true;
}

bool QZTheme3DRange::InsertAt(int index, double value, const QZTheme3DItem& item)
{
    // The index may equal the size, which appends, and it must be in range for both lists.
    if (index < 0 || index > static_cast<int>(m_values.size()) || index > GetCount())
        return false;
    m_values.insert(m_values.begin() + index, value);
    m_items.insert(m_items.begin() + index, m_records.Make(item));
    return true;
}

QZTheme3DItem* QZTheme3DRange::GetAt(int index)
{
    return index >= 0 && index < GetCount() ? m_items[index] : nullptr;
}

bool QZTheme3DRange::SetAt(int index, const QZTheme3DItem& item)
{
    // The existing record is overwritten in place, so the pointer in m_items and any pointer
    // already returned by GetAt stay valid.
    QZTheme3DItem* record = GetAt(index);
    if (!record)
        return false;
    *record = item;
    return true;
}

bool QZTheme3DRange::IsVisibleAt(int index) const
{
    return index >= 0 && index < GetCount() && m_items[index]->m_bVisible;
}

bool QZTheme3DRange::SetVisibleAt(int index, bool visible)
{
    QZTheme3DItem* record = GetAt(index);
    if (!record)
        return false;
    record->m_bVisible = visible;
    return true;
}

PltxUnicodeString QZTheme3DRange::GetCaptionAt(int index) const
{
    return index >= 0 && index < GetCount() ? m_items[index]->m_strCaption : PltxUnicodeString();
}

bool QZTheme3DRange::SetCaptionAt(int index, const PltxUnicodeString& caption)
{
    QZTheme3DItem* record = GetAt(index);
    if (!record)
        return false;
    record->m_strCaption = caption;
    return true;
}

const QZStyle* QZTheme3DRange::GetStyleAt(int index) const
{
    return index >= 0 && index < GetCount() ? &m_items[index]->m_style : nullptr;
}

bool QZTheme3DRange::SetStyleAt(int index, const QZStyle& style)
{
    QZTheme3DItem* record = GetAt(index);
    if (!record)
        return false;
    record->m_style = style;
    return true;
}

void QZTheme3DRange::RemoveAll()
{
    m_values.clear();
    // The pointers are dropped before the records they point at are released, so m_items never
    // holds a freed record.
    m_items.clear();
    m_records.Clear();
}

PltxUnicodeString QZTheme3DRange::ToXML(int version, const PltxUnicodeString&) const
{
    if (version != Theme3DXml::kVersion)
        return PltxUnicodeString();
    QZMarkup xml;
    Theme3DXml::Begin(xml, "range", *this);
    // Breakpoints are children of one element that carries the class type, with one "Breakpoint"
    // per value in order.
    xml.AddElem(PltxUnicodeString("Breakpoints"));
    xml.SetAttrib(PltxUnicodeString("classType"), Theme3DXml::Text(m_classType));
    xml.IntoElem();
    for (double value : m_values)
    {
        xml.AddElem(PltxUnicodeString("Breakpoint"));
        xml.SetAttrib(PltxUnicodeString("value"), Theme3DXml::Text(value));
    }
    xml.OutOfElem();
    xml.AddElem(PltxUnicodeString("Items"));
    xml.IntoElem();
    for (const QZTheme3DItem* item : m_items)
    {
        xml.AddElem(PltxUnicodeString("Item"));
        Theme3DXml::AddItem(xml, *item);
    }
    xml.OutOfElem();
    return xml.GetDoc();
}

bool QZTheme3DRange::FromXML(const PltxUnicodeString& text, int version, const PltxUnicodeString&)
{
    QZMarkup xml;
    // The text is read into a fresh map and assigned at the end, so a failure partway through
    // leaves this map unchanged.
    QZTheme3DRange read;
    if (!Theme3DXml::Open(xml, text, version, "range", read))
        return false;
    if (Theme3DXml::Find(xml, "Breakpoints"))
    {
        if (!Theme3DXml::ReadInt(xml, "classType", read.m_classType))
            return false;
        xml.IntoElem();
        while (xml.FindElem(PltxUnicodeString("Breakpoint")))
        {
            double parsed = 0.0;
            // The empty check matters because ReadDouble treats an empty attribute as absent and
            // succeeds, which would push a 0.0 breakpoint. Here a breakpoint without a value fails
            // the whole read.
            if (xml.GetAttrib(PltxUnicodeString("value")).IsEmpty() ||
                !Theme3DXml::ReadDouble(xml, "value", parsed))
                return false;
            read.m_values.push_back(parsed);
        }
        xml.OutOfElem();
    }
    if (Theme3DXml::Find(xml, "Items"))
    {
        xml.IntoElem();
        while (xml.FindElem(PltxUnicodeString("Item")))
        {
            QZTheme3DItem item;
            if (!Theme3DXml::ReadItem(xml, item))
                return false;
            // Items and breakpoints are read separately, so their counts follow the document.
            read.m_items.push_back(read.m_records.Make(item));
        }
        xml.OutOfElem();
    }
    *this = read;
    return true;
}

} // namespace QZR
