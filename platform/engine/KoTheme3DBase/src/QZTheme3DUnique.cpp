/*
 * Keeps a unique-value map in which each entry pairs a text value with an item record. m_entries
 * owns the entries, m_items holds them in display order, and m_values indexes them by the hash of
 * their value. Every change of value goes through that index, so IsExist and the duplicate checks
 * in InsertItem and SetValueAt see current values. Copies rebuild the index over fresh entries.
 * ToXML and FromXML use a "unique" root, and reading re-adds each item, so a value listed twice
 * fails the read.
 */
#include "Theme3DXml.h"

#include <KoTheme3DBase/QZTheme3DUnique.h>
#include <utility>

namespace QZR
{
using PLTX::PltxUnicodeString;

QZTheme3DUnique::QZTheme3DUnique() = default;

QZTheme3DUnique::QZTheme3DUnique(const QZTheme3DUnique& other)
    : QZTheme3D(other), m_defaultStyle(other.m_defaultStyle),
      m_defaultModellingStyle(other.m_defaultModellingStyle)
{
    // Room for every entry is reserved before the loop inserts them.
    m_values.Reserve(other.m_items.size());
    for (const Entry* entry : other.m_items)
    {
        m_items.push_back(m_entries.Make(*entry));
        // The hash is taken from the source entry's value, which equals the new entry's value.
        m_values.Insert(m_items.back(), QZValueIndex<Entry>::Hash(entry->m_value));
    }
}

QZTheme3DUnique& QZTheme3DUnique::operator=(const QZTheme3DUnique& other)
{
    if (this != &other)
    {
        // Copied whole first, so that running out of memory leaves this map as it was.
        QZTheme3DUnique copy(other);
        QZTheme3D::operator=(other);
        m_entries = std::move(copy.m_entries);
        m_items.swap(copy.m_items);
        // The index also comes from the copy, because it points at the copy's entries moved in
        // just above.
        m_values = std::move(copy.m_values);
        m_defaultStyle = other.m_defaultStyle;
        m_defaultModellingStyle = other.m_defaultModellingStyle;
    }
    return *this;
}

QZTheme3DUnique::~QZTheme3DUnique() = default;

bool QZTheme3DUnique::IsExist(const PltxUnicodeString& value) const
{
    // The search uses the same hash that InsertItem and SetValueAt use when they index an entry.
    return m_values.Find(value, QZValueIndex<Entry>::Hash(value)) != nullptr;
}

bool QZTheme3DUnique::Add(const PltxUnicodeString& value, const QZTheme3DItem& item)
{
    // An index equal to the count is the last allowed insert position, so this appends.
    return InsertItem(GetCount(), value, item);
}

bool QZTheme3DUnique::InsertItem(int index,
                                 const PltxUnicodeString& value,
                                 const QZTheme3DItem& item)
{
    // The index may equal the count, which appends. A value already present is refused, and
    // nothing changes.
    if (index < 0 || index > GetCount())
        return false;
    const std::size_t hash = QZValueIndex<Entry>::Hash(value);
    if (m_values.Find(value, hash))
        return false;
    // Room for one more is reserved in the index before the entry is made or placed in the order
    // list.
    m_values.Reserve(m_items.size() + 1);
    Entry* entry = m_entries.Make(value, item);
    m_items.insert(m_items.begin() + index, entry);
    m_values.Insert(entry, hash);
    return true;
}

QZTheme3DItem* QZTheme3DUnique::GetAt(int index)
{
    // This returns the record inside the entry, so a caller can change caption, visibility or
    // style but not the indexed value.
    return index >= 0 && index < GetCount() ? &m_items[index]->m_record : nullptr;
}

PltxUnicodeString QZTheme3DUnique::GetValueAt(int index) const
{
    return index >= 0 && index < GetCount() ? m_items[index]->m_value : PltxUnicodeString();
}

bool QZTheme3DUnique::SetValueAt(int index, const PltxUnicodeString& value)
{
    if (index < 0 || index >= GetCount())
        return false;
    Entry& entry = *m_items[index];
    // Setting an entry to its own value succeeds at once; otherwise the duplicate check below
    // would find the entry itself and refuse.
    if (entry.m_value == value)
        return true;
    const std::size_t hash = QZValueIndex<Entry>::Hash(value);
    if (m_values.Find(value, hash))
        return false;
    // Copied before the index changes, so that running out of memory changes nothing.
    PltxUnicodeString copy = value;
    // The entry is erased under its old value's hash before the value changes, since that hash
    // cannot be recomputed from the entry afterwards.
    m_values.Erase(&entry, QZValueIndex<Entry>::Hash(entry.m_value));
    entry.m_value = std::move(copy);
    m_values.Insert(&entry, hash);
    return true;
}

bool QZTheme3DUnique::IsVisibleAt(int index) const
{
    return index >= 0 && index < GetCount() && m_items[index]->m_record.m_bVisible;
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
    return index >= 0 && index < GetCount() ? m_items[index]->m_record.m_strCaption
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
    return index >= 0 && index < GetCount() ? &m_items[index]->m_record.m_style : nullptr;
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
    // The flag is set on the "DefaultStyle" element just added, and FromXML reads it back from
    // that element.
    xml.SetAttrib(PltxUnicodeString("modellingStyle"), Theme3DXml::Text(m_defaultModellingStyle));
    xml.AddElem(PltxUnicodeString("Items"));
    xml.IntoElem();
    for (const Entry* entry : m_items)
    {
        xml.AddElem(PltxUnicodeString("Item"));
        xml.SetAttrib(PltxUnicodeString("value"), entry->m_value);
        Theme3DXml::AddItem(xml, entry->m_record);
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
    // The modelling flag is read from the same element as the default style, and a bad style or
    // flag fails the whole read.
    if (Theme3DXml::Find(xml, "DefaultStyle") &&
        (!Theme3DXml::ReadStyle(xml, read.m_defaultStyle) ||
         !Theme3DXml::ReadBool(xml, "modellingStyle", read.m_defaultModellingStyle)))
        return false;
    if (Theme3DXml::Find(xml, "Items"))
    {
        xml.IntoElem();
        // Each item goes through Add, so it is appended in document order and checked against the
        // values already read.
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
