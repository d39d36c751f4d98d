/*
 * Wraps an engine graph thematic map for the page and keeps a list of item objects in step with
 * it, where list entry i is bound to engine record i. Each change to the engine's series (Add,
 * Remove, ExchangeItem, a map replaced through FromXML, Clear) is followed by rebinding list
 * entries, so the item objects the page holds point at the records the engine now keeps. Scalar
 * properties go through the inherited Read and Write helpers, which reach the map through
 * GetEngine. The text style object is a view over the engine's item text style, made once in the
 * constructor.
 */
#include "Themes/VXTheme3DGraph.h"

#include "Base/CollectionKey.h"
#include "Conversions.h"
#include "Geometry/VXRectangle2D.h"
#include "Styles/VXGeoStyle3D.h"
#include "Styles/VXTextStyle.h"
#include "Themes/VXTheme3DGraphItem.h"

#include <KoTheme3DBase/QZTheme3DGraph.h>
#include <KoToolkit/QZLogFile.h>
#include <boost/make_shared.hpp>

VXTheme3DGraph::VXTheme3DGraph() : VXTheme3D(new QZR::QZTheme3DGraph())
{
    using S = VXTheme3DGraph;
    using E = QZR::QZTheme3DGraph;
    registerClassMembers<S>(
        [](auto& r)
        {
            r.Get("Count", &S::Read<&E::GetCount>);
            r.GetSet("BarWidth", &S::Read<&E::GetBarWidth>, &S::Write<&E::SetBarWidth>);
            r.GetSet("MinGraphSize", &S::Read<&E::GetMinSumSize>, &S::Write<&E::SetMinSumSize>);
            r.GetSet("MaxGraphSize", &S::Read<&E::GetMaxSumSize>, &S::Write<&E::SetMaxSumSize>);
            // The write goes through SetGraph3DType, which does nothing when there is no graph
            // map.
            r.GetSet("Graph3DType", &S::Read<&E::GetGraphType>, &S::SetGraph3DType);
            r.GetSet("IsGraph3DTextDisplayed",
                     &S::Read<&E::IsShowItemText>,
                     &S::Write<&E::SetShowItemText>);
            // The engine's text format code, passed through.
            r.GetSet("Graph3DTextFormat",
                     &S::Read<&E::GetItemTextFormat>,
                     &S::Write<&E::SetItemTextFormat>);
            r.GetSet("Graph3DTextStyle", &S::GetGraph3DTextStyle, &S::SetGraph3DTextStyle);
            // Start angle of pie charts, in degrees.
            r.GetSet("StartAngle", &S::Read<&E::GetStartAngle>, &S::Write<&E::SetStartAngle>);
            r.Method("get_Item", &S::GetItem);
            r.Method("Add", &S::Add);
            r.Method("ExchangeItem", &S::ExchangeItem);
            r.Method("Remove", &S::Remove);
            r.Method("SetExtremum", &S::SetExtremum);
            r.Method("Clear", &S::Clear);
            r.Method("GetMemoryKeys", &S::GetMemoryKeys);
            r.Method("SetMemoryKeys", &S::SetMemoryKeys);
        });
    // This runs after the base class holds the new engine map, so the style view is built over
    // that map's item text style.
    InitTextStyle();
    // Each new map starts at graph type 4.
    SetGraph3DType(4);
}

VXTheme3DGraph::~VXTheme3DGraph() = default;

QZR::QZTheme3DGraph* VXTheme3DGraph::GetQZTheme3DGraph() const
{
    // Null when the base holds no map or a map of another kind; every caller checks for that.
    return dynamic_cast<QZR::QZTheme3DGraph*>(GetQZTheme3D());
}

void VXTheme3DGraph::InitTextStyle()
{
    QZR::QZTheme3DGraph* theme = GetQZTheme3DGraph();
    m_textStyle = boost::make_shared<VXTextStyle>();
    m_textStyle->SetQZTextStyle(theme ? theme->GetItemTextStyle() : nullptr);
}

// The loop is bounded by both counts, so neither side is indexed past its end. With 3 engine
// records and 2 list entries, only entries 0 and 1 are rebound.
void VXTheme3DGraph::SyncItems()
{
    const QZR::QZTheme3DGraph* theme = GetQZTheme3DGraph();
    const int count = theme ? theme->GetCount() : 0;
    for (int i = 0; i < count && static_cast<unsigned>(i) < m_items.GetSize(); ++i)
        m_items[static_cast<unsigned>(i)]->SetQZGraphItem(theme->GetItem(i));
}

// The list is trimmed or grown to the new record count before rebinding. With 5 entries and a new
// map of 2 records, RemoveAt(2, 3) drops the last three. With 0 entries and 2 records, two free
// items are appended.
void VXTheme3DGraph::EngineMapReplaced()
{
    const QZR::QZTheme3DGraph* theme = GetQZTheme3DGraph();
    const unsigned count = theme ? static_cast<unsigned>(theme->GetCount()) : 0u;
    if (m_items.GetSize() > count)
        m_items.RemoveAt(count, m_items.GetSize() - count);
    while (m_items.GetSize() < count)
        m_items.Add(boost::make_shared<VXTheme3DGraphItem>());
    SyncItems();
}

// Copies the whole record first, then the style through SetStyleAt, which the map keeps per index.
// If either record is missing, nothing is copied.
void VXTheme3DGraph::SetItemAt(int index, const VXTheme3DGraphItem& item)
{
    QZR::QZTheme3DGraph* theme = GetQZTheme3DGraph();
    QZR::QZ3DGraphItem* target = theme ? theme->GetItem(index) : nullptr;
    const QZR::QZ3DGraphItem* source = item.GetQZGraphItem();
    if (!target || !source)
        return;
    *target = *source;
    if (const QZR::QZStyle* style = item.GetUniformStyle()->GetQZStyle())
        theme->SetStyleAt(index, *style);
}

void VXTheme3DGraph::SetGraph3DType(int type)
{
    if (QZR::QZTheme3DGraph* theme = GetQZTheme3DGraph())
        theme->SetGraphType(type);
}

boost::shared_ptr<VXTextStyle> VXTheme3DGraph::GetGraph3DTextStyle() const
{
    return m_textStyle;
}

void VXTheme3DGraph::SetGraph3DTextStyle(const boost::shared_ptr<VXTextStyle>& style)
{
    QZR::QZTheme3DGraph* theme = GetQZTheme3DGraph();
    const QZR::QZTextStyle* given = style ? style->GetQZTextStyle() : nullptr;
    if (!theme || !given)
    {
        QZ_LOG(300, PLTX::PltxUnicodeString("Graph3DTextStyle: no text style given"));
        return;
    }
    theme->SetItemTextStyle(*given);
    m_textStyle = style;
}

boost::shared_ptr<VXTheme3DGraphItem> VXTheme3DGraph::GetItem(int index) const
{
    // The unsigned cast turns a negative index into a large one, so -1 also falls through to a new
    // free item.
    if (static_cast<unsigned>(index) < m_items.GetSize())
        return m_items.GetAt(static_cast<unsigned>(index));
    return boost::make_shared<VXTheme3DGraphItem>();
}

int VXTheme3DGraph::Add(const boost::shared_ptr<VXTheme3DGraphItem>& item)
{
    QZR::QZTheme3DGraph* theme = GetQZTheme3DGraph();
    const QZR::QZ3DGraphItem* record = item ? item->GetQZGraphItem() : nullptr;
    if (!theme || !record)
    {
        QZ_LOG(300, PLTX::PltxUnicodeString("Add: no graph item given; nothing changed"));
        return -1;
    }
    int index = -1;
    // An item in memory mode that has values is added through AddArrayField, which takes the
    // values with the expression. Any other item is added by its expression alone.
    if (record->m_arrMemoryValues.GetSize() > 0 &&
        record->m_nDataMode == QZR::QZ3DGraphItem::DataModeMemory)
        index = theme->AddArrayField(record->m_strExpression, record->m_arrMemoryValues);
    else
        index = theme->Add(record->m_strExpression);
    // On success, the page's own item stays free: its record and style are copied into the new
    // engine record. A fresh object is appended, and SyncItems rebinds every position, so the new
    // object ends up bound even if the engine's index is not the last one.
    if (index != -1)
    {
        SetItemAt(index, *item);
        m_items.Add(boost::make_shared<VXTheme3DGraphItem>());
        SyncItems();
    }
    return index;
}

bool VXTheme3DGraph::ExchangeItem(int first, int second)
{
    QZR::QZTheme3DGraph* theme = GetQZTheme3DGraph();
    const int n = theme ? theme->GetCount() : 0;
    // The range check comes before the engine call because m_items is indexed directly afterwards.
    if (first < 0 || first >= n || second < 0 || second >= n)
    {
        QZ_LOG(300,
               PLTX::PltxUnicodeString().Format(
                   "ExchangeItem: %d or %d is outside the list of %d; nothing changed",
                   first,
                   second,
                   n));
        return false;
    }
    const bool exchanged = theme->ExchangeItem(first, second);
    if (exchanged)
    {
        // Only the two swapped positions need rebinding; the list objects stay in place and take
        // the other record.
        m_items[static_cast<unsigned>(first)]->SetQZGraphItem(theme->GetItem(first));
        m_items[static_cast<unsigned>(second)]->SetQZGraphItem(theme->GetItem(second));
    }
    return exchanged;
}

bool VXTheme3DGraph::Remove(int index)
{
    QZR::QZTheme3DGraph* theme = GetQZTheme3DGraph();
    const int n = theme ? theme->GetCount() : 0;
    if (!IsEntryPosition(index, n, "Remove"))
        return false;
    theme->RemoveAt(index);
    // A count that did not drop by one means the engine refused the removal, so the list is left
    // as it was.
    if (theme->GetCount() != n - 1)
        return false;
    // Entries after the removed one shift down by one, and SyncItems rebinds them to their new
    // records.
    m_items.RemoveAt(static_cast<unsigned>(index), 1);
    SyncItems();
    return true;
}

void VXTheme3DGraph::SetExtremum(double minimum,
                                 double maximum,
                                 const boost::shared_ptr<VXRectangle2D>& area,
                                 int count)
{
    QZR::QZTheme3DGraph* theme = GetQZTheme3DGraph();
    if (!theme || !area)
    {
        QZ_LOG(300, PLTX::PltxUnicodeString("SetExtremum: no area given; nothing changed"));
        return;
    }
    theme->CalExtremumvValue(minimum, maximum, area->GetValue(), count, false);
}

void VXTheme3DGraph::Clear()
{
    if (QZR::QZTheme3DGraph* theme = GetQZTheme3DGraph())
        theme->RemoveAll();
    // The list is emptied even when there is no engine map.
    m_items.RemoveAll();
}

std::vector<int> VXTheme3DGraph::GetMemoryKeys() const
{
    const QZR::QZTheme3DGraph* theme = GetQZTheme3DGraph();
    // Converts the engine's join int array into a vector; empty without a map.
    return theme ? IntArrayToVector(theme->GetJoinArrayField()) : std::vector<int>();
}

void VXTheme3DGraph::SetMemoryKeys(const std::vector<int>& keys)
{
    QZR::QZTheme3DGraph* theme = GetQZTheme3DGraph();
    if (!theme)
        return;
    PLTX::PltxArray<int> array;
    VectorToIntArray(keys, array);
    theme->SetJoinArrayField(array);
}
