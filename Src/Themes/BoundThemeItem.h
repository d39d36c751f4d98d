#pragma once

#include "Base/CollectionKey.h"
#include "Themes/ThemeItemOwner.h"
#include "Themes/ThemeItemRecord.h"

#include <KoToolkit/QZLogFile.h>
#include <boost/make_shared.hpp>
#include <boost/shared_ptr.hpp>
#include <boost/weak_ptr.hpp>
#include <cstddef>
#include <firebreath/JSAPIAuto.h>
#include <string>

/// What every item of a unique-value or range map shares: visibility, caption, style and
/// modelling style, kept by a free-standing item and read from or written to the map's engine
/// record by a bound one, which gives false, "" or null once the map or its place in it is gone.
/// A bound item knows its map only as the map's ThemeItemOwner; Item names the engine record of
/// list position i as i + Item::kRecordOffset.
template <class Item, class EngineMap> class BoundThemeItem : public FB::JSAPIAuto
{
public:
    /// The map that makes bound items, as they know it.
    using Owner = ThemeItemOwner<Item, EngineMap>;

    /// "IsVisible": whether objects of the item are drawn.
    bool GetIsVisible()
    {
        if (!m_bound)
            return m_visible;
        int i = -1;
        auto* engine = Engine(i);
        if (!engine)
            return false;
        m_visible = engine->IsVisibleAt(i + Item::kRecordOffset);
        return m_visible;
    }

    void SetIsVisible(bool visible)
    {
        if (m_bound)
        {
            int i = -1;
            auto* engine = Engine(i);
            if (!engine)
                return;
            engine->SetVisibleAt(i + Item::kRecordOffset, visible);
        }
        m_visible = visible;
    }

    /// "Caption": the item's caption, for a legend.
    std::string GetCaption()
    {
        if (!m_bound)
            return m_caption;
        int i = -1;
        auto* engine = Engine(i);
        if (!engine)
            return std::string();
        m_caption = UnicodeToStdString(engine->GetCaptionAt(i + Item::kRecordOffset));
        return m_caption;
    }

    void SetCaption(const std::string& caption)
    {
        if (m_bound)
        {
            int i = -1;
            auto* engine = Engine(i);
            if (!engine)
                return;
            engine->SetCaptionAt(i + Item::kRecordOffset, StdStringToUnicode(caption));
        }
        m_caption = caption;
    }

    /// The item's own style object (the same one on every read); null until one is set, for a
    /// free-standing item.
    boost::shared_ptr<VXGeoStyle3D> GetStyle3D()
    {
        if (!m_bound || m_style)
            return m_style;
        int i = -1;
        auto* engine = Engine(i);
        const QZR::QZStyle* settings =
            engine ? engine->GetStyleAt(i + Item::kRecordOffset) : nullptr;
        if (!settings)
            return nullptr;
        CopyIntoOwnStyle(m_style, *settings);
        return m_style;
    }

    /// Copies the style's settings into the item; null is refused (logged).
    void SetStyle3D(const boost::shared_ptr<VXGeoStyle3D>& style)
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
            auto* engine = Engine(i);
            if (!engine)
                return;
            engine->SetStyleAt(i + Item::kRecordOffset, *given);
        }
        CopyIntoOwnStyle(m_style, *given);
    }

    /// "IsModellingStyleEnabled": whether the item's objects are drawn with its modelling style.
    bool GetIsModellingStyleEnabled()
    {
        if (!m_bound)
            return m_modellingStyle;
        int i = -1;
        auto* engine = Engine(i);
        const QZR::QZTheme3DItem* record =
            engine ? engine->GetAt(i + Item::kRecordOffset) : nullptr;
        if (!record)
            return false;
        m_modellingStyle = record->m_bModellingStyleEnabled;
        return m_modellingStyle;
    }

    void SetIsModellingStyleEnabled(bool enabled)
    {
        if (m_bound)
        {
            int i = -1;
            auto* engine = Engine(i);
            QZR::QZTheme3DItem* record = engine ? engine->GetAt(i + Item::kRecordOffset) : nullptr;
            if (!record)
                return;
            record->m_bModellingStyleEnabled = enabled;
        }
        m_modellingStyle = enabled;
    }

    /// Position in the owner's list; -1 for a free-standing item or one no longer listed.
    int GetIndex() const
    {
        int index = -1;
        return Engine(index) ? index : -1;
    }

protected:
    /// Binds the item to the map, which it holds weakly.
    void Bind(const boost::weak_ptr<Owner>& owner)
    {
        m_owner = owner;
        m_bound = true;
    }

    /// Whether the item was made by its map.
    bool IsBound() const { return m_bound; }

    /// The map's engine for a bound item that is still listed, with the item's list position;
    /// null otherwise.
    EngineMap* Engine(int& index) const
    {
        boost::shared_ptr<Owner> owner = m_owner.lock();
        index = owner ? owner->IndexOfItem(static_cast<const Item*>(this), m_indexHint) : -1;
        m_indexHint = index;
        return index >= 0 ? owner->GetItemEngine() : nullptr;
    }

private:
    bool m_visible = true;
    std::string m_caption;
    bool m_modellingStyle = false;
    boost::shared_ptr<VXGeoStyle3D> m_style;
    boost::weak_ptr<Owner> m_owner;
    bool m_bound = false;
    // Where the item was found last; looked at first next time.
    mutable int m_indexHint = -1;
};

/// The bound item at `index` of a map's list of items, made by `make` when first read there and
/// the same object each time after ("get_Item"); outside the list, a new free-standing item, with
/// a warning that names the map (`map`, such as "the range map") and the position. Never null.
template <class Item, class Items, class Make>
boost::shared_ptr<Item> ItemAt(Items& items, int index, const char* map, Make make)
{
    if (index < 0 || static_cast<std::size_t>(index) >= items.size())
    {
        LogNoEntry("get_Item", map, index);
        return boost::make_shared<Item>();
    }
    boost::shared_ptr<Item>& listed = items[static_cast<std::size_t>(index)];
    if (!listed)
        listed = make();
    return listed;
}

/// Position of this very item object in a map's list of items (not yet made ones null); -1 when
/// absent. The position `hint` is tried first, so an item that has not moved is found without a
/// walk.
template <class Items, class Item>
int PositionOfItem(const Items& items, const Item* item, int hint)
{
    if (!item)
        return -1;
    if (hint >= 0 && static_cast<std::size_t>(hint) < items.size() &&
        items[static_cast<std::size_t>(hint)].get() == item)
        return hint;
    for (std::size_t i = 0; i < items.size(); ++i)
    {
        if (items[i].get() == item)
            return static_cast<int>(i);
    }
    return -1;
}
