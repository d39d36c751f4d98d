/*
 * Keeps a graph map's series as heap records, one owning pointer each, so reordering or appending
 * moves pointers and never a record, and copying the map gives it records of its own. Add and
 * AddArrayField build a record and hand it to Append, which refuses an expression already present.
 * ToXML writes the settings, the memory keys and the series as elements. FromXML reads into a
 * scratch map and assigns that to this map only after every part has been read, so a failed read
 * leaves the map as it was.
 */
#include "Theme3DXml.h"

#include <KoTheme3DBase/QZTheme3DGraph.h>
#include <utility>

namespace QZR
{
using PLTX::PltxUnicodeString;

QZTheme3DGraph::QZTheme3DGraph() = default;

// The base part is copied first; CopyFrom then makes a new record for each series, so the copy and
// the original never share one.
QZTheme3DGraph::QZTheme3DGraph(const QZTheme3DGraph& other) : QZTheme3D(other)
{
    CopyFrom(other);
}

QZTheme3DGraph& QZTheme3DGraph::operator=(const QZTheme3DGraph& other)
{
    // The self check is needed: CopyFrom clears m_items first, which on self-assignment would
    // delete the records it is about to copy.
    if (this != &other)
    {
        QZTheme3D::operator=(other);
        CopyFrom(other);
    }
    return *this;
}

QZTheme3DGraph::~QZTheme3DGraph() = default;

void QZTheme3DGraph::CopyFrom(const QZTheme3DGraph& other)
{
    // Clearing deletes the old records, so a pointer got from GetItem before the copy no longer
    // names a live record.
    m_items.clear();
    for (const auto& item : other.m_items)
        m_items.push_back(std::make_unique<QZ3DGraphItem>(*item));
    m_barWidth = other.m_barWidth;
    m_minSumSize = other.m_minSumSize;
    m_maxSumSize = other.m_maxSumSize;
    m_graphType = other.m_graphType;
    m_showItemText = other.m_showItemText;
    m_itemTextFormat = other.m_itemTextFormat;
    m_itemTextStyle = other.m_itemTextStyle;
    m_startAngle = other.m_startAngle;
    m_joinKeys = other.m_joinKeys;
    m_minValue = other.m_minValue;
    m_maxValue = other.m_maxValue;
}

QZ3DGraphItem* QZTheme3DGraph::GetItem(int index) const
{
    return index >= 0 && index < GetCount() ? m_items[index].get() : nullptr;
}

int QZTheme3DGraph::Append(std::unique_ptr<QZ3DGraphItem> item)
{
    // This is a linear scan: adding n series makes n(n-1)/2 comparisons, so 4 series take 6. A
    // refused record goes out of scope with the unique_ptr and is deleted.
    for (const auto& present : m_items)
    {
        if (present->m_strExpression == item->m_strExpression)
            return -1;
    }
    m_items.push_back(std::move(item));
    // The new record is last, so its index is the new count minus one: the first series gets 0.
    return GetCount() - 1;
}

int QZTheme3DGraph::Add(const PltxUnicodeString& expression)
{
    auto item = std::make_unique<QZ3DGraphItem>();
    item->m_strExpression = expression;
    return Append(std::move(item));
}

int QZTheme3DGraph::AddArrayField(const PltxUnicodeString& field,
                                  const PLTX::PltxArray<double>& values)
{
    auto item = std::make_unique<QZ3DGraphItem>();
    // The field name takes the expression's place, so it meets the same duplicate check as Add: a
    // memory series named like an expression series is refused.
    item->m_strExpression = field;
    item->m_nDataMode = QZ3DGraphItem::DataModeMemory;
    item->m_arrMemoryValues = values;
    return Append(std::move(item));
}

bool QZTheme3DGraph::SetStyleAt(int index, const QZStyle& style)
{
    QZ3DGraphItem* item = GetItem(index);
    if (!item)
        return false;
    item->m_style = style;
    return true;
}

bool QZTheme3DGraph::RemoveAt(int index)
{
    if (!GetItem(index))
        return false;
    // Erasing deletes the record and shifts later series down by one: removing index 1 of 3 moves
    // the series at index 2 to index 1.
    m_items.erase(m_items.begin() + index);
    return true;
}

bool QZTheme3DGraph::ExchangeItem(int first, int second)
{
    if (!GetItem(first) || !GetItem(second))
        return false;
    // Only the owning pointers swap, so both records keep their addresses and a pointer from
    // GetItem still names the same series, now at the other index.
    std::swap(m_items[first], m_items[second]);
    return true;
}

void QZTheme3DGraph::RemoveAll()
{
    m_items.clear();
}

bool QZTheme3DGraph::CalExtremumvValue(
    double minimum, double maximum, const PLTX::PltxRect2D& area, int, bool)
{
    // An empty area keeps the stored extremes; otherwise the minimum and maximum are stored as
    // given.
    if (area.IsEmpty())
        return false;
    m_minValue = minimum;
    m_maxValue = maximum;
    return true;
}

PltxUnicodeString QZTheme3DGraph::ToXML(int version, const PltxUnicodeString&) const
{
    // Any version other than Theme3DXml::kVersion gives an empty string and no document.
    if (version != Theme3DXml::kVersion)
        return PltxUnicodeString();
    QZMarkup xml;
    Theme3DXml::Begin(xml, "graph", *this);
    // The graph settings are attributes of one Graph element, under the names FromXML reads back.
    xml.AddElem(PltxUnicodeString("Graph"));
    xml.SetAttrib(PltxUnicodeString("type"), Theme3DXml::Text(m_graphType));
    xml.SetAttrib(PltxUnicodeString("barWidth"), Theme3DXml::Text(m_barWidth));
    xml.SetAttrib(PltxUnicodeString("minSize"), Theme3DXml::Text(m_minSumSize));
    xml.SetAttrib(PltxUnicodeString("maxSize"), Theme3DXml::Text(m_maxSumSize));
    xml.SetAttrib(PltxUnicodeString("showText"), Theme3DXml::Text(m_showItemText));
    xml.SetAttrib(PltxUnicodeString("textFormat"), Theme3DXml::Text(m_itemTextFormat));
    xml.SetAttrib(PltxUnicodeString("startAngle"), Theme3DXml::Text(m_startAngle));
    xml.SetAttrib(PltxUnicodeString("minValue"), Theme3DXml::Text(m_minValue));
    xml.SetAttrib(PltxUnicodeString("maxValue"), Theme3DXml::Text(m_maxValue));
    Theme3DXml::AddTextStyle(xml, "TextStyle", m_itemTextStyle);
    xml.AddElem(PltxUnicodeString("MemoryKeys"));
    xml.IntoElem();
    // Each memory key becomes one Key element in order, so key i of the document pairs with memory
    // value i of each series.
    for (unsigned i = 0; i < m_joinKeys.GetSize(); ++i)
    {
        xml.AddElem(PltxUnicodeString("Key"));
        xml.SetAttrib(PltxUnicodeString("value"), Theme3DXml::Text(m_joinKeys.GetAt(i)));
    }
    xml.OutOfElem();
    xml.AddElem(PltxUnicodeString("Items"));
    xml.IntoElem();
    for (const auto& item : m_items)
    {
        xml.AddElem(PltxUnicodeString("Item"));
        xml.SetAttrib(PltxUnicodeString("expression"), item->m_strExpression);
        xml.SetAttrib(PltxUnicodeString("caption"), item->m_strCaption);
        xml.SetAttrib(PltxUnicodeString("dataMode"), Theme3DXml::Text(item->m_nDataMode));
        // The style and the memory values are children of the Item, so this IntoElem must be
        // matched by OutOfElem before the next Item is added.
        xml.IntoElem();
        Theme3DXml::AddStyle(xml, "Style", item->m_style);
        for (unsigned i = 0; i < item->m_arrMemoryValues.GetSize(); ++i)
        {
            xml.AddElem(PltxUnicodeString("Value"));
            xml.SetAttrib(PltxUnicodeString("value"),
                          Theme3DXml::Text(item->m_arrMemoryValues.GetAt(i)));
        }
        xml.OutOfElem();
    }
    xml.OutOfElem();
    return xml.GetDoc();
}

namespace
{
// Reads the "value" attribute of each element of the name at the current level, which must be
// there and parse whole.
template <class T, class Reader>
bool ReadValues(QZMarkup& xml, const char* name, PLTX::PltxArray<T>& values, Reader reader)
{
    // Resetting starts the search at the first element of the current level, so it covers the
    // whole level whatever was read there before. An empty attribute fails the read, and so does
    // one the reader rejects.
    xml.ResetMainPos();
    while (xml.FindElem(PltxUnicodeString(name)))
    {
        T value{};
        if (xml.GetAttrib(PltxUnicodeString("value")).IsEmpty() || !reader(xml, "value", value))
            return false;
        // Values go after any already in the array, in document order.
        values.Add(value);
    }
    return true;
}
} // namespace

bool QZTheme3DGraph::FromXML(const PltxUnicodeString& text, int version, const PltxUnicodeString&)
{
    QZMarkup xml;
    // Everything goes into a scratch map, so a read that fails partway changes nothing here.
    QZTheme3DGraph read;
    if (!Theme3DXml::Open(xml, text, version, "graph", read))
        return false;
    // Each section is optional, and a missing Graph element keeps the defaults, such as a bar
    // width of 10. When the element is there, the chain stops and the whole read fails at the
    // first attribute read that gives false.
    if (Theme3DXml::Find(xml, "Graph"))
    {
        const bool graph = Theme3DXml::ReadInt(xml, "type", read.m_graphType) &&
                           Theme3DXml::ReadDouble(xml, "barWidth", read.m_barWidth) &&
                           Theme3DXml::ReadDouble(xml, "minSize", read.m_minSumSize) &&
                           Theme3DXml::ReadDouble(xml, "maxSize", read.m_maxSumSize) &&
                           Theme3DXml::ReadBool(xml, "showText", read.m_showItemText) &&
                           Theme3DXml::ReadInt(xml, "textFormat", read.m_itemTextFormat) &&
                           Theme3DXml::ReadDouble(xml, "startAngle", read.m_startAngle) &&
                           Theme3DXml::ReadDouble(xml, "minValue", read.m_minValue) &&
                           Theme3DXml::ReadDouble(xml, "maxValue", read.m_maxValue);
        if (!graph)
            return false;
    }
    if (Theme3DXml::Find(xml, "TextStyle") && !Theme3DXml::ReadTextStyle(xml, read.m_itemTextStyle))
        return false;
    if (Theme3DXml::Find(xml, "MemoryKeys"))
    {
        xml.IntoElem();
        const bool keys = ReadValues<int>(xml, "Key", read.m_joinKeys, Theme3DXml::ReadInt);
        xml.OutOfElem();
        if (!keys)
            return false;
    }
    if (Theme3DXml::Find(xml, "Items"))
    {
        xml.IntoElem();
        while (xml.FindElem(PltxUnicodeString("Item")))
        {
            auto item = std::make_unique<QZ3DGraphItem>();
            item->m_strExpression = xml.GetAttrib(PltxUnicodeString("expression"));
            item->m_strCaption = xml.GetAttrib(PltxUnicodeString("caption"));
            // The expression and caption may be empty, but the data mode must read.
            if (!Theme3DXml::ReadInt(xml, "dataMode", item->m_nDataMode))
                return false;
            xml.IntoElem();
            // The Style child is optional; ReadValues resets the position, so the Value elements
            // are found wherever they sit among the Item's children.
            const bool style =
                !Theme3DXml::Find(xml, "Style") || Theme3DXml::ReadStyle(xml, item->m_style);
            const bool values =
                ReadValues<double>(xml, "Value", item->m_arrMemoryValues, Theme3DXml::ReadDouble);
            xml.OutOfElem();
            // Reading through Append keeps the rule Add keeps, and the first refused item ends the
            // whole read.
            if (!style || !values || read.Append(std::move(item)) < 0)
                return false; // malformed, or an expression listed twice
        }
        xml.OutOfElem();
    }
    *this = read;
    return true;
}

} // namespace QZR
