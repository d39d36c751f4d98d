/*
 * Wraps the engine's unique-value map for page scripts. The constructor registers the script
 * properties and methods, then sizes the item list to the engine's count. GetItem makes items only
 * when first asked for, each holding this map weakly and finding its engine item through
 * IndexOfItem. Insert changes the engine first and only then opens a place in the list, so the
 * list stays one place per engine item. The default-style view is taken once, in the constructor.
 */
#include "Themes/VXTheme3DUnique.h"

#include "Conversions.h"
#include "Themes/BoundThemeItem.h"
#include "Themes/ThemeItemRecord.h"
#include "Themes/VXTheme3DUniqueItem.h"

#include <KoTheme3DBase/QZTheme3DUnique.h>
#include <KoToolkit/QZLogFile.h>
#include <algorithm>

VXTheme3DUnique::VXTheme3DUnique() : VXTheme3D(new QZR::QZTheme3DUnique())
{
    using S = VXTheme3DUnique;
    using E = QZR::QZTheme3DUnique;
    registerClassMembers<S>(
        [](auto& r)
        {
            r.Get("Count", &S::GetCount);
            r.GetSet("UniqueExpression",
                     &S::Read<&E::GetExpression, &UnicodeToStdString>,
                     &S::Write<&E::SetExpression, &StdStringToUnicode>);
            r.GetSet("DefaultStyle", &S::GetDefaultStyle, &S::SetDefaultStyle);
            r.GetSet("IsDefaultModellingStyleEnabled",
                     &S::Read<&E::GetDefaultModellingStyleEnabled>,
                     &S::Write<&E::SetDefaultModellingStyleEnabled>);
            r.Method("get_Item", &S::GetItem);
            r.Method("Count", &S::GetCount);
            r.Method("Add", &S::Add);
            r.Method("Insert", &S::Insert);
        });
    // Sized before any item is asked for, since GetItem indexes this list.
    InitItems();
    QZR::QZTheme3DUnique* theme = GetQZTheme3DUnique();
    // EngineMapReplaced does not take this view again, so it keeps following the style object the
    // engine had at construction.
    m_defaultStyle = StyleViewOf(theme ? theme->GetDefaultStyle() : nullptr);
}

VXTheme3DUnique::~VXTheme3DUnique() = default;

QZR::QZTheme3DUnique* VXTheme3DUnique::GetQZTheme3DUnique() const
{
    return dynamic_cast<QZR::QZTheme3DUnique*>(GetQZTheme3D());
}

void VXTheme3DUnique::InitItems()
{
    const QZR::QZTheme3DUnique* theme = GetQZTheme3DUnique();
    // Resizing keeps the objects at places below the new count, drops those beyond it and adds
    // null places that GetItem fills later; with no engine map the list is empty.
    m_items.resize(theme ? static_cast<std::size_t>(theme->GetCount()) : 0u);
}

boost::shared_ptr<VXTheme3DUniqueItem> VXTheme3DUnique::NewBoundItem()
{
    // The item holds this map only weakly; lock gives null when no shared_ptr owns the map.
    return boost::make_shared<VXTheme3DUniqueItem>(
        boost::static_pointer_cast<VXTheme3DUnique>(weak_from_this().lock()));
}

void VXTheme3DUnique::EngineMapReplaced()
{
    InitItems();
}

int VXTheme3DUnique::IndexOfItem(const VXTheme3DUniqueItem* item, int hint) const
{
    return PositionOfItem(m_items, item, hint);
}

int VXTheme3DUnique::GetCount() const
{
    const QZR::QZTheme3DUnique* theme = GetQZTheme3DUnique();
    return theme ? theme->GetCount() : 0;
}

boost::shared_ptr<VXGeoStyle3D> VXTheme3DUnique::GetDefaultStyle() const
{
    return m_defaultStyle;
}

void VXTheme3DUnique::SetDefaultStyle(const boost::shared_ptr<VXGeoStyle3D>& style)
{
    const QZR::QZStyle* given = style ? style->GetQZStyle() : nullptr;
    // Settings are copied into the engine's own style object rather than replacing the view, so
    // GetDefaultStyle keeps giving the same object.
    QZR::QZStyle* target = m_defaultStyle->GetQZStyle();
    if (!given || !target)
    {
        QZ_LOG(300, PLTX::PltxUnicodeString("DefaultStyle: no style given; nothing changed"));
        return;
    }
    *target = *given;
}

boost::shared_ptr<VXTheme3DUniqueItem> VXTheme3DUnique::GetItem(int index)
{
    return ItemAt<VXTheme3DUniqueItem>(
        m_items, index, "the unique-value map", [this] { return NewBoundItem(); });
}

int VXTheme3DUnique::Add(const boost::shared_ptr<VXTheme3DUniqueItem>& item)
{
    const int index = GetCount();
    // The end of the list is the index: with 3 items the copy goes to 3 and 3 is returned; any
    // refusal by Insert gives -1.
    return Insert(index, item) ? index : -1;
}

bool VXTheme3DUnique::Insert(int index, const boost::shared_ptr<VXTheme3DUniqueItem>& item)
{
    QZR::QZTheme3DUnique* theme = GetQZTheme3DUnique();
    if (!theme)
        return false;
    if (!item)
    {
        QZ_LOG(300, PLTX::PltxUnicodeString("Add: no item given; nothing changed"));
        return false;
    }
    // The engine refuses a value it lists already.
    if (!theme->InsertItem(index, StdStringToUnicode(item->GetUnique()), RecordOf(*item)))
    {
        QZ_LOG(300,
               PLTX::PltxUnicodeString().Format("Add: the item's value is listed already or %d "
                                                "is outside the list; nothing changed",
                                                index));
        return false;
    }
    // Reached only once the engine has taken the item. The index is clamped to the list size, and
    // the new place stays null until GetItem binds an object there; bound objects after it move
    // one place along with their engine items.
    m_items.emplace(m_items.begin() + std::min(static_cast<std::size_t>(index), m_items.size()));
    return true;
}
