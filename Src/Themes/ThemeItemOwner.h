#pragma once

/// What a unique-value or range map gives the items it made, which know their map only through
/// this: where an item stands in the map's list and the engine map the items read and write.
template <class Item, class EngineMap> class ThemeItemOwner
{
public:
    /// Position of this very item object in the list, looked for first at `hint`; -1 when
    /// absent.
    virtual int IndexOfItem(const Item* item, int hint) const = 0;
    /// The engine map; null without one.
    virtual EngineMap* GetItemEngine() const = 0;

protected:
    ~ThemeItemOwner() = default;
};
