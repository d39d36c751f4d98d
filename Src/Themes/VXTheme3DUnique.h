#pragma once

#include "Base/EngineRows.h"
#include "Themes/ThemeItemOwner.h"
#include "Themes/VXTheme3D.h"

#include <boost/shared_ptr.hpp>
#include <deque>

namespace QZR
{
class QZStyle;
class QZTheme3DUnique;
} // namespace QZR
class VXGeoStyle3D;
class VXTheme3DUniqueItem;

/// A unique-value thematic map of the page: one item per listed value of its expression, and a
/// default style for the other values.
class VXTheme3DUnique : public VXTheme3D,
                        public EngineRows<VXTheme3DUnique, QZR::QZTheme3DUnique>,
                        public ThemeItemOwner<VXTheme3DUniqueItem, QZR::QZTheme3DUnique>
{
public:
    VXTheme3DUnique();
    ~VXTheme3DUnique() override;

    /// "Count": the number of items of the map.
    int GetCount() const;
    /// "UniqueExpression": the field (or expression over fields) whose values pick the items.

    /// A view of the engine's default style, the same object on every read.
    boost::shared_ptr<VXGeoStyle3D> GetDefaultStyle() const;
    /// Copies the style's settings into the default style; null is refused (logged).
    void SetDefaultStyle(const boost::shared_ptr<VXGeoStyle3D>& style);
    /// "IsDefaultModellingStyleEnabled": whether objects of no item are drawn with the default
    /// modelling style.

    /// The bound item at the index (the same object each time); outside the list, a new
    /// free-standing item, and the miss is logged as a warning. Never null.
    boost::shared_ptr<VXTheme3DUniqueItem> GetItem(int index);
    /// Appends a copy of the item; its index, or -1 when its value is listed already, the
    /// engine refuses it or the item is null (logged).
    int Add(const boost::shared_ptr<VXTheme3DUniqueItem>& item);
    /// Puts a copy of the item at the index; false as for Add or for an index outside.
    bool Insert(int index, const boost::shared_ptr<VXTheme3DUniqueItem>& item);

    /// The engine map; null without one.
    QZR::QZTheme3DUnique* GetQZTheme3DUnique() const;
    /// Position of this very item object in the list, looked for first at `hint`; -1 when
    /// absent.
    int IndexOfItem(const VXTheme3DUniqueItem* item, int hint = -1) const override;
    QZR::QZTheme3DUnique* GetItemEngine() const override { return GetQZTheme3DUnique(); }

protected:
    void EngineMapReplaced() override;

private:
    /// Makes the list one place per engine item, keeping the objects still in place.
    void InitItems();
    boost::shared_ptr<VXTheme3DUniqueItem> NewBoundItem();

    // One place per engine item, in order: the bound item object once the page has read it,
    // null before. A deque, so that a big map holds no single large block.
    std::deque<boost::shared_ptr<VXTheme3DUniqueItem>> m_items;
    boost::shared_ptr<VXGeoStyle3D> m_defaultStyle;

    friend class EngineRows<VXTheme3DUnique, QZR::QZTheme3DUnique>;
    QZR::QZTheme3DUnique* GetEngine() const { return GetQZTheme3DUnique(); }
};
