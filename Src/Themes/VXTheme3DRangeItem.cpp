/*
 * A range item holds its start and end in its own fields while free. Once bound to its range map,
 * it reads and writes breakpoints i and i + 1 of the engine map instead, with i found through
 * Engine(i). For example, item 2 reads Start from breakpoint 2 and End from breakpoint 3.
 */
#include "Themes/VXTheme3DRangeItem.h"

#include <KoTheme3DBase/QZTheme3DRange.h>

VXTheme3DRangeItem::VXTheme3DRangeItem()
{
    using S = VXTheme3DRangeItem;
    registerClassMembers<S>(
        [](auto& r)
        {
            r.GetSet("Start", &S::GetStart, &S::SetStart);
            r.GetSet("End", &S::GetEnd, &S::SetEnd);
            r.GetSet("IsVisible", &S::GetIsVisible, &S::SetIsVisible);
            r.GetSet("Caption", &S::GetCaption, &S::SetCaption);
            r.GetSet("Style3D", &S::GetStyle3D, &S::SetStyle3D);
            r.GetSet("IsModellingStyleEnabled",
                     &S::GetIsModellingStyleEnabled,
                     &S::SetIsModellingStyleEnabled);
        });
}

// Delegates so that members are registered before binding.
VXTheme3DRangeItem::VXTheme3DRangeItem(const boost::weak_ptr<Owner>& owner) : VXTheme3DRangeItem()
{
    Bind(owner);
}

VXTheme3DRangeItem::~VXTheme3DRangeItem() = default;

double VXTheme3DRangeItem::GetStart()
{
    if (!IsBound())
        return m_start;
    int i = -1;
    // Engine sets i to this item's position; when it returns null, reads give 0.0.
    auto* engine = Engine(i);
    return engine ? engine->GetValueAt(i) : 0.0;
}

void VXTheme3DRangeItem::SetStart(double start)
{
    if (!IsBound())
    {
        m_start = start;
        return;
    }
    int i = -1;
    if (auto* engine = Engine(i))
        engine->SetValueAt(i, start);
}

double VXTheme3DRangeItem::GetEnd()
{
    if (!IsBound())
        return m_end;
    int i = -1;
    auto* engine = Engine(i);
    return engine ? engine->GetValueAt(i + 1) : 0.0;
}

void VXTheme3DRangeItem::SetEnd(double end)
{
    if (!IsBound())
    {
        m_end = end;
        return;
    }
    int i = -1;
    // When there is no engine, the new end is dropped rather than kept in m_end.
    if (auto* engine = Engine(i))
        engine->SetValueAt(i + 1, end);
}
