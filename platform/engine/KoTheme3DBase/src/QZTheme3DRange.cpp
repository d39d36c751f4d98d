#include "Theme3DXml.h"

#include <KoTheme3DBase/QZTheme3DRange.h>

namespace QZR
{
using PLTX::PltxUnicodeString;

QZTheme3DRange::QZTheme3DRange() = default;

QZTheme3DRange::~QZTheme3DRange() = default;

bool QZTheme3DRange::SetValueAt(int index, double value)
{
    if (index < 0 || index >= static_cast<int>(m_values.size()))
        return false;
    m_values[index] = value;
    return true;
}

bool QZTheme3DRange::Add(double value, const QZTheme3DItem& item)
{
    m_values.push_back(value);
    m_items.insert(m_items.empty() ? m_items.end() : m_items.end() - 1, item);
    return true;
}

bool QZTheme3DRange::InsertAt(int index, double value, const QZTheme3DItem& item)
{
    if (index < 0 || index > static_cast<int>(m_values.size()) || index > GetCount())
        return false;
    m_values.insert(m_values.begin() + index, value);
    m_items.insert(m_items.begin() + index, item);
    return true;
}

QZTheme3DItem* QZTheme3DRange::GetAt(int index)
{
    return index >= 0 && index < GetCount() ? &m_items[index] : nullptr;
}

bool QZTheme3DRange::SetAt(int index, const QZTheme3DItem& item)
{
    QZTheme3DItem* record = GetAt(index);
    if (!record)
        return false;
    *record = item;
    return true;
}

bool QZTheme3DRange::IsVisibleAt(int index) const
{
    return index >= 0 && index < GetCount() && m_items[index].m_bVisible;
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
    return index >= 0 && index < GetCount() ? m_items[index].m_strCaption : PltxUnicodeString();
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
    return index >= 0 && index < GetCount() ? &m_items[index].m_style : nullptr;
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
    m_items.clear();
}

PltxUnicodeString QZTheme3DRange::ToXML(int version, const PltxUnicodeString&) const
{
    if (version != Theme3DXml::kVersion)
        return PltxUnicodeString();
    QZMarkup xml;
    Theme3DXml::Begin(xml, "range", *this);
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
    for (const QZTheme3DItem& item : m_items)
    {
        xml.AddElem(PltxUnicodeString("Item"));
        Theme3DXml::AddItem(xml, item);
    }
    xml.OutOfElem();
    return xml.GetDoc();
}

bool QZTheme3DRange::FromXML(const PltxUnicodeString& text, int version, const PltxUnicodeString&)
{
    QZMarkup xml;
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
            read.m_items.push_back(item);
        }
        xml.OutOfElem();
    }
    *this = read;
    return true;
}

} // namespace QZR
