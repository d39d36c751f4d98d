#include "Themes/VXTheme3DRange.h"

#include "Conversions.h"
#include "Themes/BoundThemeItem.h"
#include "Themes/ThemeItemRecord.h"
#include "Themes/VXTheme3DRangeItem.h"

#include <KoTheme3DBase/QZTheme3DRange.h>
#include <KoToolkit/QZLogFile.h>

VXTheme3DRange::VXTheme3DRange() : VXTheme3D(new QZR::QZTheme3DRange())
{
    using S = VXTheme3DRange;
    using E = QZR::QZTheme3DRange;
    registerClassMembers<S>(
        [](auto& r)
        {
            // Number of breakpoints.
            r.Get("Count", &S::Read<&E::GetValueCount>);
            r.GetSet("RangeExpression",
                     &S::Read<&E::GetExpression, &UnicodeToStdString>,
                     &S::Write<&E::SetExpression, &StdStringToUnicode>);
            // The engine's class-break type.
            r.Get("RangeMode", &S::Read<&E::GetClassType>);
            r.Method("get_Item", &S::GetItem);
            r.Method("AddToHead", &S::AddToHead);
            r.Method("AddToTail", &S::AddToTail);
            r.Method("IndexOf", &S::IndexOf);
            r.Method("Clear", &S::Clear);
        });
}

VXTheme3DRange::~VXTheme3DRange() = default;

QZR::QZTheme3DRange* VXTheme3DRange::GetQZTheme3DRange() const
{
    return dynamic_cast<QZR::QZTheme3DRange*>(GetQZTheme3D());
}

boost::shared_ptr<VXTheme3DRangeItem> VXTheme3DRange::NewBoundItem()
{
    return boost::make_shared<VXTheme3DRangeItem>(
        boost::static_pointer_cast<VXTheme3DRange>(weak_from_this().lock()));
}

void VXTheme3DRange::EngineMapReplaced()
{
    // One bound item per range of the page, keeping the objects still in place.
    const QZR::QZTheme3DRange* theme = GetQZTheme3DRange();
    const int values = theme ? theme->GetValueCount() : 0;
    const unsigned count = values > 1 ? static_cast<unsigned>(values - 1) : 0u;
    if (m_items.GetSize() > count)
        m_items.RemoveAt(count, m_items.GetSize() - count);
    while (m_items.GetSize() < count)
        m_items.Add(NewBoundItem());
}

int VXTheme3DRange::IndexOfItem(const VXTheme3DRangeItem* item, int hint) const
{
    return PositionOfItem(m_items, item, hint);
}

boost::shared_ptr<VXTheme3DRangeItem> VXTheme3DRange::GetItem(int index) const
{
    if (static_cast<unsigned>(index) < m_items.GetSize())
        return m_items.GetAt(static_cast<unsigned>(index));
    return boost::make_shared<VXTheme3DRangeItem>();
}

void VXTheme3DRange::AddToHead(const boost::shared_ptr<VXTheme3DRangeItem>& item)
{
    QZR::QZTheme3DRange* theme = GetQZTheme3DRange();
    if (!theme)
        return;
    if (!item)
    {
        QZ_LOG(300, PLTX::PltxUnicodeString("AddToHead: no item given; nothing changed"));
        return;
    }
    const QZR::QZTheme3DItem record = RecordOf(*item);
    if (theme->GetValueCount() == 0)
    {
        theme->Add(item->GetEnd(), record);
        theme->SetVisibleAt(1, true);
    }
    theme->InsertAt(0, item->GetStart(), record);
    // The first two records change places; the one moved to the front is made visible.
    if (theme->GetCount() >= 2)
    {
        const QZR::QZTheme3DItem first = *theme->GetAt(0);
        QZR::QZTheme3DItem second = *theme->GetAt(1);
        second.m_bVisible = true;
        theme->SetAt(0, second);
        theme->SetAt(1, first);
    }
    m_items.InsertAt(0, NewBoundItem(), 1);
}

void VXTheme3DRange::AddToTail(const boost::shared_ptr<VXTheme3DRangeItem>& item)
{
    QZR::QZTheme3DRange* theme = GetQZTheme3DRange();
    if (!theme)
        return;
    if (!item)
    {
        QZ_LOG(300, PLTX::PltxUnicodeString("AddToTail: no item given; nothing changed"));
        return;
    }
    const QZR::QZTheme3DItem record = RecordOf(*item);
    theme->Add(item->GetEnd(), record);
    if (theme->GetValueCount() == 1)
    {
        theme->InsertAt(0, item->GetStart(), record);
        theme->SetVisibleAt(0, true);
    }
    else if (const int n = theme->GetCount(); n >= 2)
    {
        // The last two records change places; the one moved to the end is made visible.
        QZR::QZTheme3DItem moved = *theme->GetAt(n - 2);
        moved.m_bVisible = true;
        theme->SetAt(n - 2, *theme->GetAt(n - 1));
        theme->SetAt(n - 1, moved);
    }
    m_items.Add(NewBoundItem());
}

int VXTheme3DRange::IndexOf(double value) const
{
    // Item i spans breakpoints i and i + 1 of the engine map, as its Start and End read them;
    // each breakpoint is read once, as the end of one item and then the start of the next.
    const QZR::QZTheme3DRange* theme = GetQZTheme3DRange();
    if (!theme)
        return -1;
    const int count = static_cast<int>(m_items.GetSize());
    double start = theme->GetValueAt(0);
    for (int i = 0; i < count; ++i)
    {
        const double end = theme->GetValueAt(i + 1);
        if (start <= value && value < end)
            return i;
        start = end;
    }
    return -1;
}

void VXTheme3DRange::Clear()
{
    if (QZR::QZTheme3DRange* theme = GetQZTheme3DRange())
        theme->RemoveAll();
    m_items.RemoveAll();
}
