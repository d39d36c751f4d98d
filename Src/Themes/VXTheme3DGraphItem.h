#pragma once

#include "Base/EngineHolder.h"

#include <boost/shared_ptr.hpp>
#include <firebreath/JSAPIAuto.h>
#include <string>
#include <vector>

namespace QZR
{
class QZ3DGraphItem;
}
class VXGeoStyle3D;

/// One series of a graph map over an engine record: its own record while free (made by the
/// factory), a record of the map once bound (made by the map's "Add"). An item whose record is
/// gone (removed from its map, or the map gone) reads "", an empty list or null and changes
/// nothing.
class VXTheme3DGraphItem : public FB::JSAPIAuto
{
public:
    /// A free item over a new record captioned "UntitledTheme3DGraphItem".
    VXTheme3DGraphItem();
    ~VXTheme3DGraphItem() override;

    /// "Caption": the series' caption, for a legend.
    std::string GetCaption() const;
    void SetCaption(const std::string& caption);
    /// "GraphExpression": the field (or expression over fields) the series draws.
    std::string GetGraphExpression() const;
    void SetGraphExpression(const std::string& expression);
    /// A view of the record's style, the same object on every read.
    boost::shared_ptr<VXGeoStyle3D> GetUniformStyle() const;
    /// Copies the style's settings into the record's style; null is refused (logged).
    void SetUniformStyle(const boost::shared_ptr<VXGeoStyle3D>& style);
    /// Feeds the series from these values (data mode 2).
    void SetMemoryDoubleValues(const std::vector<double>& values);
    /// "GetMemoryDoubleValues": the series' memory values, joined by position to the map's memory
    /// keys.
    std::vector<double> GetMemoryDoubleValues() const;

    /// The record; null when it is gone.
    QZR::QZ3DGraphItem* GetQZGraphItem() const;
    /// Binds the item to a record its map keeps (its own record is deleted); the uniform style
    /// follows.
    void SetQZGraphItem(QZR::QZ3DGraphItem* record);

private:
    void InitStyle();

    EngineHolder<QZR::QZ3DGraphItem> m_record;
    boost::shared_ptr<VXGeoStyle3D> m_uniformStyle;
};
