#include "Themes/VXTheme3DRangeItem.h"

#include "Conversions.h"
#include "Themes/ThemeItemRecord.h"
#include "Themes/VXTheme3DRange.h"

#include <KoTheme3DBase/QZTheme3DRange.h>
#include <KoToolkit/QZLogFile.h>

VXTheme3DRangeItem::VXTheme3DRangeItem()
{
    using C = VXTheme3DRangeItem;
    registerClassMembers<C>(
        [](auto& r)
        {
            r.GetSet("Start", &C::GetStart, &C::SetStart);
            r.GetSet("End", &C::GetEnd, &C::SetEnd);
            r.GetSet("IsVisible", &C::GetIsVisible, &C::SetIsVisible);
            r.GetSet("Caption", &C::GetCaption, &C::SetCaption);
            r.GetSet("Style3D", &C::GetStyle3D, &C::SetStyle3D);
            r.GetSet("IsModellingStyleEnabled",
                     &C::GetIsModellingStyleEnabled,
                     &C::SetIsModellingStyleEnabled);
        });
}

VXTheme3DRangeItem::VXTheme3DRangeItem(const boost::weak_ptr<VXTheme3DRange>& owner)
    : VXTheme3DRangeItem()
{
    m_owner = owner;
    m_bound = true;
}

VXTheme3DRangeItem::~VXTheme3DRangeItem() = default;

boost::shared_ptr<VXTheme3DRange> VXTheme3DRangeItem::Owner(int& index) const
{
    boost::shared_ptr<VXTheme3DRange> owner = m_owner.lock();
    index = owner ? owner->IndexOfItem(this) : -1;
    if (index < 0 || !owner->GetQZTheme3DRange())
        return nullptr;
    return owner;
}

int VXTheme3DRangeItem::GetIndex() const
{
    int index = -1;
    return Owner(index) ? index : -1;
}

double VXTheme3DRangeItem::GetStart()
{
    if (!m_bound)
        return m_start;
    int i = -1;
    auto owner = Owner(i);
    return owner ? owner->GetQZTheme3DRange()->GetValueAt(i) : 0.0;
}

void VXTheme3DRangeItem::SetStart(double start)
{
    if (!m_bound)
    {
        m_start = start;
        return;
    }
    int i = -1;
    if (auto owner = Owner(i))
        owner->GetQZTheme3DRange()->SetValueAt(i, start);
}

double VXTheme3DRangeItem::GetEnd()
{
    if (!m_bound)
        return m_end;
    int i = -1;
    auto owner = Owner(i);
    return owner ? owner->GetQZTheme3DRange()->GetValueAt(i + 1) : 0.0;
}

void VXTheme3DRangeItem::SetEnd(double end)
{
    if (!m_bound)
    {
        m_end = end;
        return;
    }
    int i = -1;
    if (auto owner = Owner(i))
        owner->GetQZTheme3DRange()->SetValueAt(i + 1, end);
}

bool VXTheme3DRangeItem::GetIsVisible()
{
    if (!m_bound)
        return m_visible;
    int i = -1;
    auto owner = Owner(i);
    if (!owner)
        return false;
    m_visible = owner->GetQZTheme3DRange()->IsVisibleAt(i + 1);
    return m_visible;
}

void VXTheme3DRangeItem::SetIsVisible(bool visible)
{
    if (m_bound)
    {
        int i = -1;
        auto owner = Owner(i);
        if (!owner)
            return;
        owner->GetQZTheme3DRange()->SetVisibleAt(i + 1, visible);
    }
    m_visible = visible;
}

std::string VXTheme3DRangeItem::GetCaption()
{
    if (!m_bound)
        return m_caption;
    int i = -1;
    auto owner = Owner(i);
    if (!owner)
        return std::string();
    m_caption = UnicodeToStdString(owner->GetQZTheme3DRange()->GetCaptionAt(i + 1));
    return m_caption;
}

void VXTheme3DRangeItem::SetCaption(const std::string& caption)
{
    if (m_bound)
    {
        int i = -1;
        auto owner = Owner(i);
        if (!owner)
            return;
        owner->GetQZTheme3DRange()->SetCaptionAt(i + 1, StdStringToUnicode(caption));
    }
    m_caption = caption;
}

boost::shared_ptr<VXGeoStyle3D> VXTheme3DRangeItem::GetStyle3D()
{
    if (!m_bound || m_style)
        return m_style;
    int i = -1;
    auto owner = Owner(i);
    const QZR::QZStyle* engine = owner ? owner->GetQZTheme3DRange()->GetStyleAt(i + 1) : nullptr;
    if (!engine)
        return nullptr;
    CopyIntoOwnStyle(m_style, *engine);
    return m_style;
}

void VXTheme3DRangeItem::SetStyle3D(const boost::shared_ptr<VXGeoStyle3D>& style)
{
    const QZR::QZStyle* given = style ? style->GetQZStyle() : nullptr;
    if (!given)
    {
        QZ_LOG(300, PLTX::PltxUnicodeString("Style3D: no style given; nothing changed"));
        return;
    }
    if (m_bound)
    {
        int i = -1;
        auto owner = Owner(i);
        if (!owner)
            return;
        owner->GetQZTheme3DRange()->SetStyleAt(i + 1, *given);
    }
    CopyIntoOwnStyle(m_style, *given);
}

bool VXTheme3DRangeItem::GetIsModellingStyleEnabled()
{
    if (!m_bound)
        return m_modellingStyle;
    int i = -1;
    auto owner = Owner(i);
    const QZR::QZTheme3DItem* record = owner ? owner->GetQZTheme3DRange()->GetAt(i + 1) : nullptr;
    if (!record)
        return false;
    m_modellingStyle = record->m_bModellingStyleEnabled;
    return m_modellingStyle;
}

void VXTheme3DRangeItem::SetIsModellingStyleEnabled(bool enabled)
{
    if (m_bound)
    {
        int i = -1;
        auto owner = Owner(i);
        QZR::QZTheme3DItem* record = owner ? owner->GetQZTheme3DRange()->GetAt(i + 1) : nullptr;
        if (!record)
            return;
        record->m_bModellingStyleEnabled = enabled;
    }
    m_modellingStyle = enabled;
}
