/*
 * Keeps the item's value in m_unique while free-standing. Once bound, it reads and writes the
 * engine value at the position its map finds for it, and m_unique keeps the last value read or
 * written.
 */
#include "Themes/VXTheme3DUniqueItem.h"

#include "Conversions.h"

#include <KoTheme3DBase/QZTheme3DUnique.h>
#include <KoToolkit/QZLogFile.h>

VXTheme3DUniqueItem::VXTheme3DUniqueItem()
{
    using S = VXTheme3DUniqueItem;
    registerClassMembers<S>(
        [](auto& r)
        {
            r.GetSet("Unique", &S::GetUnique, &S::SetUnique);
            r.GetSet("IsVisible", &S::GetIsVisible, &S::SetIsVisible);
            r.GetSet("Caption", &S::GetCaption, &S::SetCaption);
            r.GetSet("Style3D", &S::GetStyle3D, &S::SetStyle3D);
            r.GetSet("IsModellingStyleEnabled",
                     &S::GetIsModellingStyleEnabled,
                     &S::SetIsModellingStyleEnabled);
        });
}

VXTheme3DUniqueItem::VXTheme3DUniqueItem(const boost::weak_ptr<Owner>& owner)
    : VXTheme3DUniqueItem()
{
    // Binds only after the delegated constructor has registered the script members.
    Bind(owner);
}

VXTheme3DUniqueItem::~VXTheme3DUniqueItem() = default;

std::string VXTheme3DUniqueItem::GetUnique()
{
    if (!IsBound())
        return m_unique;
    int i = -1;
    // Engine sets i to this item's position; when the map or the position is gone it gives null,
    // and "" is returned while m_unique is left untouched.
    auto* engine = Engine(i);
    if (!engine)
        return std::string();
    m_unique = UnicodeToStdString(engine->GetValueAt(i));
    return m_unique;
}

void VXTheme3DUniqueItem::SetUnique(const std::string& value)
{
    if (IsBound())
    {
        int i = -1;
        auto* engine = Engine(i);
        // A value the engine refuses leaves both the engine and m_unique unchanged.
        if (!engine || !engine->SetValueAt(i, StdStringToUnicode(value)))
        {
            QZ_LOG(300, PLTX::PltxUnicodeString("Unique: the value is listed already"));
            return;
        }
    }
    m_unique = value;
}
