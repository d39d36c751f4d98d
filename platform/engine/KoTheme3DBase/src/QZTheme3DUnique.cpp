#include "Theme3DXml.h"

#include <KoTheme3DBase/QZTheme3DUnique.h>

namespace QZR
{
using PLTX::PltxUnicodeString;

QZTheme3DUnique::QZTheme3DUnique() = default;

QZTheme3DUnique::~QZTheme3DUnique() = default;

bool QZTheme3DUnique::IsExist(const PltxUnicodeString& value) const
{
    return m_values.count(value) != 0;
}

bool QZTheme3DUnique::Add(const PltxUnicodeString& value, const QZTheme3DItem& item)
{
    return InsertItem(GetCount(), value, item);
}

bool QZTheme3DUnique::InsertItem(int index,
                                 const PltxUnicodeString& value,
                                 const QZTheme3DItem& item)
{
    if (index < 0 || index > GetCount() || !m_values.insert(value).second)
        return false;
    // Made in its place: a record copied through a pair first costs a second style.
    m_items.emplace(m_items.begin() + index, value, item);
    return true;
}

QZTheme3DItem* QZTheme3DUnique::GetAt(int index)
{
    return index >= 0 && index < GetCount() ? &m_items[index].second : nullptr;
}

PltxUnicodeString QZTheme3DUnique::GetValueAt(int index) const
{
    return index >= 0 && index < GetCount() ? m_items[index].first : PltxUnicodeString();
}

bool QZTheme3DUnique::SetValueAt(int index, const PltxUnicodeString& value)
{
    if (index < 0 || index >= GetCount())
        return false;
    if (m_items[index].first == value)
        return true;
    if (IsExist(value))
        return false;
    m_values.erase(m_items[index].first);
    m_values.insert(value);
    m_items[index].first = value;
    return true;
}

bool QZTheme3DUnique::IsVisibleAt(int index) const
{
    return index >= 0 && index < GetCount() && m_items[index].second.m_bVisible;
}

bool QZTheme3DUnique::SetVisibleAt(int index, bool visible)
{
    QZTheme3DItem* item = GetAt(index);
    if (!item)
        return false;
    item->m_bVisible = visible;
    return true;
}

PltxUnicodeString QZTheme3DUnique::GetCaptionAt(int index) const
{
    return index >= 0 && index < GetCount() ? m_items[index].second.m_strCaption
                                            : PltxUnicodeString();
}

bool QZTheme3DUnique::SetCaptionAt(int index, const PltxUnicodeString& caption)
{
    QZTheme3DItem* item = GetAt(index);
    if (!item)
        return false;
    item->m_strCaption = caption;
    return true;
}

const QZStyle* QZTheme3DUnique::GetStyleAt(int index) const
{
    return index >= 0 && index < GetCount() ? &m_items[index].second.m_style : nullptr;
}

bool QZTheme3DUnique::SetStyleAt(int index, const QZStyle& style)
{
    QZTheme3DItem* item = GetAt(index);
    if (!item)
        return false;
    item->m_style = style;
    return true;
}

PltxUnicodeString QZTheme3DUnique::ToXML(int version, const PltxUnicodeString&) const
{
    if (version != Theme3DXml::kVersion)
        return PltxUnicodeString();
    QZMarkup xml;
    Theme3DXml::Begin(xml, "unique", *this);
    Theme3DXml::AddStyle(xml, "DefaultStyle", m_defaultStyle);
    xml.SetAttrib(PltxUnicodeString("modellingStyle"), Theme3DXml::Text(m_defaultModellingStyle));
    xml.AddElem(PltxUnicodeString("Items"));
    xml.IntoElem();
    for (const auto& entry : m_items)
    {
        xml.AddElem(PltxUnicodeString("Item"));
        xml.SetAttrib(PltxUnicodeString("value"), entry.first);
        Theme3DXml::AddItem(xml, entry.second);
    }
    xml.OutOfElem();
    return xml.GetDoc();
}

bool QZTheme3DUnique::FromXML(const PltxUnicodeString& text, int version, const PltxUnicodeString&)
{
    QZMarkup xml;
    QZTheme3DUnique read;
    if (!Theme3DXml::Open(xml, text, version, "unique", read))
        return false;
    if (Theme3DXml::Find(xml, "DefaultStyle") &&
        (!Theme3DXml::ReadStyle(xml, read.m_defaultStyle) ||
         !Theme3DXml::ReadBool(xml, "modellingStyle", read.m_defaultModellingStyle)))
        return false;
    if (Theme3DXml::Find(xml, "Items"))
    {
        xml.IntoElem();
        while (xml.FindElem(PltxUnicodeString("Item")))
        {
            QZTheme3DItem item;
            if (!Theme3DXml::ReadItem(xml, item) ||
                !read.Add(xml.GetAttrib(PltxUnicodeString("value")), item))
                return false; // malformed, or a value listed twice
        }
        xml.OutOfElem();
    }
    *this = read;
    return true;
}

} // namespace QZR
