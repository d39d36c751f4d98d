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
    // One place per range of the page, keeping the objects still in place.
    const QZR::QZTheme3DRange* theme = GetQZTheme3DRange();
    const int values = theme ? theme->GetValueCount() : 0;
    m_items.resize(values > 1 ? static_cast<std::size_t>(values - 1) : 0u);
}

int VXTheme3DRange::IndexOfItem(const VXTheme3DRangeItem* item, int hint) const
{
    return PositionOfItem(m_items, item, hint);
}

boost::shared_ptr<VXTheme3DRangeItem> VXTheme3DRange::GetItem(int index)
{
    return ItemAt<VXTheme3DRangeItem>(
        m_items, index, "the range map", [this] { return NewBoundItem(); });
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
    m_items.emplace_front();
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
    QZR::QZTheme3DItem record = RecordOf(*item);
    if (theme->GetValueCount() == 0)
    {
        theme->Add(item->GetEnd(), record);
        theme->InsertAt(0, item->GetStart(), record);
        theme->SetVisibleAt(0, true);
    }
    else
    {
        // The range runs from the last breakpoint there is: the item's start is not used.
        const double last = theme->GetValueAt(theme->GetValueCount() - 1);
        const double start = item->GetStart();
        if (!(start == last))
            QZ_LOG(300,
                   PLTX::PltxUnicodeString("AddToTail: the item's start ") +
                       PLTX::PltxUnicodeString::From(start) +
                       " is not used; the range runs from the map's last breakpoint " +
                       PLTX::PltxUnicodeString::From(last));
        // The record goes last, made visible, after the records there are; on a map without
        // records it keeps its own visibility.
        if (theme->GetCount() != 0)
            record.m_bVisible = true;
        theme->Append(item->GetEnd(), record);
    }
    m_items.emplace_back();
}

int VXTheme3DRange::IndexOf(double value) const
{
    // Item i spans breakpoints i and i + 1 of the engine map, as its Start and End read them.
    const QZR::QZTheme3DRange* theme = GetQZTheme3DRange();
    return theme ? theme->FindRange(value, static_cast<int>(m_items.size())) : -1;
}

void VXTheme3DRange::Clear()
{
    if (QZR::QZTheme3DRange* theme = GetQZTheme3DRange())
        theme->RemoveAll();
    m_items.clear();
}
