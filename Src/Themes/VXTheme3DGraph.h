#pragma once

#include "Base/EngineRows.h"
#include "Themes/VXTheme3D.h"

#include <KoBase/PltxArray.h>
#include <boost/shared_ptr.hpp>

namespace QZR
{
class QZTheme3DGraph;
}
class VXRectangle2D;
class VXTextStyle;
class VXTheme3DGraphItem;

/// A graph thematic map of the page: a chart per object with one series per item. Object i of
/// the item list is bound to engine record i.
class VXTheme3DGraph : public VXTheme3D, public EngineRows<VXTheme3DGraph, QZR::QZTheme3DGraph>
{
public:
    /// A new map of graph type 4.
    VXTheme3DGraph();
    ~VXTheme3DGraph() override;

    /// "Count": the number of series; 0 without an engine map.
    /// "BarWidth": the width of a bar, a number kept as given (nothing here draws graphs, so no
    /// unit applies).
    /// "MinGraphSize": the smallest size a graph is drawn at, kept as given (no unit applies here).
    /// "MaxGraphSize": the largest size a graph is drawn at, kept as given (no unit applies here).

    /// The engine's graph type code, passed through.
    void SetGraph3DType(int type);
    /// "IsGraph3DTextDisplayed": whether the graphs' values are written beside them.

    /// The engine's text format code, passed through.

    /// The text style object: a view of the engine's, or the last one set.
    boost::shared_ptr<VXTextStyle> GetGraph3DTextStyle() const;
    /// Gives the engine a copy of the style and keeps the object given; null is refused
    /// (logged).
    void SetGraph3DTextStyle(const boost::shared_ptr<VXTextStyle>& style);
    /// The bound item at the index (the same object each time); outside the list, a new free
    /// item. Never null.
    boost::shared_ptr<VXTheme3DGraphItem> GetItem(int index) const;
    /// Adds a copy of the item (through its memory values when it has them); the engine's index
    /// of the new series, or -1 when the engine refuses it or the item is null (logged).
    int Add(const boost::shared_ptr<VXTheme3DGraphItem>& item);
    /// Swaps two series; false for an index outside [0, Count) (logged).
    bool ExchangeItem(int first, int second);
    /// Removes one series; false for an index outside [0, Count). The removed item object, if
    /// the page holds it, gives failure values from then on.
    bool Remove(int index);
    /// Has the engine record the extremes over the area; a null area is refused (logged).
    void SetExtremum(double minimum,
                     double maximum,
                     const boost::shared_ptr<VXRectangle2D>& area,
                     int count);
    /// "Clear": removes every series; item objects the page holds give failure values from then on.
    void Clear();
    /// The memory keys: object identifiers joined to the memory values by position.
    std::vector<int> GetMemoryKeys() const;
    /// "SetMemoryKeys": sets the object identifiers the memory values are joined to by position.
    void SetMemoryKeys(const std::vector<int>& keys);

    /// The engine map; null without one.
    QZR::QZTheme3DGraph* GetQZTheme3DGraph() const;

    /// "Graph3DType": the engine's graph type code, passed through.
    /// "Graph3DTextFormat": the engine's text format code, passed through.
    /// "StartAngle": start angle of pie charts, in degrees.

protected:
    void EngineMapReplaced() override;

private:
    void InitTextStyle();
    /// Binds list object i to engine record i, for every record.
    void SyncItems();
    /// Copies the item's record and style into engine record i.
    void SetItemAt(int index, const VXTheme3DGraphItem& item);

    PLTX::PltxArray<boost::shared_ptr<VXTheme3DGraphItem>> m_items;
    boost::shared_ptr<VXTextStyle> m_textStyle;

    friend class EngineRows<VXTheme3DGraph, QZR::QZTheme3DGraph>;
    QZR::QZTheme3DGraph* GetEngine() const { return GetQZTheme3DGraph(); }
};
