#include "Themes/VXTheme3DUniqueItem.h"

#include "Conversions.h"
#include "Themes/ThemeItemRecord.h"
#include "Themes/VXTheme3DUnique.h"

#include <KoTheme3DBase/QZTheme3DUnique.h>
#include <KoToolkit/QZLogFile.h>

VXTheme3DUniqueItem::VXTheme3DUniqueItem()
{
    using C = VXTheme3DUniqueItem;
    registerClassMembers<C>(
        [](auto& r)
        {
            r.GetSet("Unique", &C::GetUnique, &C::SetUnique);
            r.GetSet("IsVisible", &C::GetIsVisible, &C::SetIsVisible);
            r.GetSet("Caption", &C::GetCaption, &C::SetCaption);
            r.GetSet("Style3D", &C::GetStyle3D, &C::SetStyle3D);
            r.GetSet("IsModellingStyleEnabled",
                     &C::GetIsModellingStyleEnabled,
                     &C::SetIsModellingStyleEnabled);
        });
}

VXTheme3DUniqueItem::VXTheme3DUniqueItem(const boost::weak_ptr<VXTheme3DUnique>& owner)
    : VXTheme3DUniqueItem()
{
    m_owner = owner;
    m_bound = true;
}

VXTheme3DUniqueItem::~VXTheme3DUniqueItem() = default;

boost::shared_ptr<VXTheme3DUnique> VXTheme3DUniqueItem::Owner(int& index) const
{
    boost::shared_ptr<VXTheme3DUnique> owner = m_owner.lock();
    index = owner ? owner->IndexOfItem(this) : -1;
    if (index < 0 || !owner->GetQZTheme3DUnique())
        return nullptr;
    return owner;
}

int VXTheme3DUniqueItem::GetIndex() const
{
    int index = -1;
    return Owner(index) ? index : -1;
}

std::string VXTheme3DUniqueItem::GetUnique()
{
    if (!m_bound)
        return m_unique;
    int i = -1;
    auto owner = Owner(i);
    if (!owner)
        return std::string();
    m_unique = UnicodeToStdString(owner->GetQZTheme3DUnique()->GetValueAt(i));
    return m_unique;
}

void VXTheme3DUniqueItem::SetUnique(const std::string& value)
{
    if (m_bound)
    {
        int i = -1;
        auto owner = Owner(i);
        if (!owner || !owner->GetQZTheme3DUnique()->SetValueAt(i, StdStringToUnicode(value)))
        {
            QZ_LOG(300, PLTX::PltxUnicodeString("Unique: the value is listed already"));
            return;
        }
    }
    m_unique = value;
}

bool VXTheme3DUniqueItem::GetIsVisible()
{
    if (!m_bound)
        return m_visible;
    int i = -1;
    auto owner = Owner(i);
    if (!owner)
        return false;
    m_visible = owner->GetQZTheme3DUnique()->IsVisibleAt(i);
    return m_visible;
}

void VXTheme3DUniqueItem::SetIsVisible(bool visible)
{
    if (m_bound)
    {
        int i = -1;
        auto owner = Owner(i);
        if (!owner)
            return;
        owner->GetQZTheme3DUnique()->SetVisibleAt(i, visible);
    }
    m_visible = visible;
}

std::string VXTheme3DUniqueItem::GetCaption()
{
    if (!m_bound)
        return m_caption;
    int i = -1;
    auto owner = Owner(i);
    if (!owner)
        return std::string();
    m_caption = UnicodeToStdString(owner->GetQZTheme3DUnique()->GetCaptionAt(i));
    return m_caption;
}

void VXTheme3DUniqueItem::SetCaption(const std::string& caption)
{
    if (m_bound)
    {
        int i = -1;
        auto owner = Owner(i);
        if (!owner)
            return;
        owner->GetQZTheme3DUnique()->SetCaptionAt(i, StdStringToUnicode(caption));
    }
    m_caption = caption;
}

boost::shared_ptr<VXGeoStyle3D> VXTheme3DUniqueItem::GetStyle3D()
{
    if (!m_bound || m_style)
        return m_style;
    int i = -1;
    auto owner = Owner(i);
    const QZR::QZStyle* engine = owner ? owner->GetQZTheme3DUnique()->GetStyleAt(i) : nullptr;
    if (!engine)
        return nullptr;
    CopyIntoOwnStyle(m_style, *engine);
    return m_style;
}

void VXTheme3DUniqueItem::SetStyle3D(const boost::shared_ptr<VXGeoStyle3D>& style)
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
        owner->GetQZTheme3DUnique()->SetStyleAt(i, *given);
    }
    CopyIntoOwnStyle(m_style, *given);
}

bool VXTheme3DUniqueItem::GetIsModellingStyleEnabled()
{
    if (!m_bound)
        return m_modellingStyle;
    int i = -1;
    auto owner = Owner(i);
    const QZR::QZTheme3DItem* record = owner ? owner->GetQZTheme3DUnique()->GetAt(i) : nullptr;
    if (!record)
        return false;
    m_modellingStyle = record->m_bModellingStyleEnabled;
    return m_modellingStyle;
}

void VXTheme3DUniqueItem::SetIsModellingStyleEnabled(bool enabled)
{
    if (m_bound)
    {
        int i = -1;
        auto owner = Owner(i);
        QZR::QZTheme3DItem* record = owner ? owner->GetQZTheme3DUnique()->GetAt(i) : nullptr;
        if (!record)
            return;
        record->m_bModellingStyleEnabled = enabled;
    }
    m_modellingStyle = enabled;
}
