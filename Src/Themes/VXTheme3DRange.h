#pragma once

#include "Base/EngineRows.h"
#include "Themes/ThemeItemOwner.h"
#include "Themes/VXTheme3D.h"

#include <boost/shared_ptr.hpp>
#include <deque>

namespace QZR
{
class QZTheme3DRange;
}
class VXTheme3DRangeItem;

/// A range thematic map of the page: ascending breakpoints of its expression, with one item per
/// range between two neighbouring breakpoints.
class VXTheme3DRange : public VXTheme3D,
                       public EngineRows<VXTheme3DRange, QZR::QZTheme3DRange>,
                       public ThemeItemOwner<VXTheme3DRangeItem, QZR::QZTheme3DRange>
{
public:
    VXTheme3DRange();
    ~VXTheme3DRange() override;

    /// "RangeExpression": the field (or expression over fields) whose values fall into the ranges.

    /// The engine's class-break type.

    /// The bound item at the index (the same object each time); outside the list, a new
    /// free-standing item, and the miss is logged as a warning. Never null.
    boost::shared_ptr<VXTheme3DRangeItem> GetItem(int index);
    /// Adds the item's range before the first one (on a map with breakpoints only its start is
    /// used) and a bound item at the head of the list; null is refused (logged).
    void AddToHead(const boost::shared_ptr<VXTheme3DRangeItem>& item);
    /// Adds the item's range after the last one and a bound item at the tail of the list; null
    /// is refused (logged). On a map with breakpoints only its end is used: the range runs from
    /// the last breakpoint, and a start that is not that breakpoint is logged as not used.
    void AddToTail(const boost::shared_ptr<VXTheme3DRangeItem>& item);
    /// Position of the first item whose start <= value < end; -1 when none.
    int IndexOf(double value) const;
    /// Removes every breakpoint, record and item.
    void Clear();

    /// The engine map; null without one.
    QZR::QZTheme3DRange* GetQZTheme3DRange() const;
    /// Position of this very item object in the list, looked for first at `hint`; -1 when
    /// absent.
    int IndexOfItem(const VXTheme3DRangeItem* item, int hint = -1) const override;
    QZR::QZTheme3DRange* GetItemEngine() const override { return GetQZTheme3DRange(); }

    /// "Count": the number of breakpoints, one more than the ranges.
    /// "ToXML": the map as XML of that format version (1); "" for another version. Built with
    /// "AddToHead" and "AddToTail", it holds one "Item" for each breakpoint, one more than the
    /// ranges: the first is the map's record of values below the first breakpoint, which no
    /// range item reaches (a visible copy of the first range the empty map was given), and item
    /// i + 1 is range i.
    /// "RangeMode": the engine's class-break type.

protected:
    void EngineMapReplaced() override;

private:
    boost::shared_ptr<VXTheme3DRangeItem> NewBoundItem();

    // One place per range, in order: the bound item object once the page has read it, null
    // before. A deque, so that a big map holds no single large block.
    std::deque<boost::shared_ptr<VXTheme3DRangeItem>> m_items;

    friend class EngineRows<VXTheme3DRange, QZR::QZTheme3DRange>;
    QZR::QZTheme3DRange* GetEngine() const { return GetQZTheme3DRange(); }
};
