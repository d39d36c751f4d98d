#pragma once

#include "Themes/BoundThemeItem.h"

#include <boost/shared_ptr.hpp>
#include <boost/weak_ptr.hpp>
#include <string>

namespace QZR
{
class QZTheme3DRange;
}

/// One range of a range map. A free-standing item (made by the factory) keeps its own values; a
/// bound item (made by its map) at list position i reads and writes the map's breakpoints i and
/// i+1 and its engine record i+1, and gives 0, "", false or null once the map or its place in
/// it is gone.
class VXTheme3DRangeItem : public BoundThemeItem<VXTheme3DRangeItem, QZR::QZTheme3DRange>
{
public:
    /// A free-standing item: start and end 0, visible, empty caption, modelling style off, no
    /// style.
    VXTheme3DRangeItem();
    /// An item bound to the map, which it holds weakly.
    explicit VXTheme3DRangeItem(const boost::weak_ptr<Owner>& owner);
    ~VXTheme3DRangeItem() override;

    /// "Start": the lowest value of the range.
    double GetStart();
    void SetStart(double start);
    /// "End": the value at which the range ends (not included).
    double GetEnd();
    void SetEnd(double end);

private:
    friend class BoundThemeItem<VXTheme3DRangeItem, QZR::QZTheme3DRange>;

    /// The engine record of list position i is i + 1: record 0 lies below the first breakpoint.
    static constexpr int kRecordOffset = 1;

    double m_start = 0.0;
    double m_end = 0.0;
};
