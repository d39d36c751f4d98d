#pragma once

#include <boost/shared_ptr.hpp>
#include <boost/weak_ptr.hpp>
#include <firebreath/JSAPIAuto.h>
#include <string>

class VXGeoStyle3D;
class VXTheme3DRange;

/// One range of a range map. A free-standing item (made by the factory) keeps its own values; a
/// bound item (made by its map) at list position i reads and writes the map's breakpoints i and
/// i+1 and its engine record i+1, and gives 0, "", false or null once the map or its place in
/// it is gone.
class VXTheme3DRangeItem : public FB::JSAPIAuto
{
public:
    /// A free-standing item: start and end 0, visible, empty caption, modelling style off, no
    /// style.
    VXTheme3DRangeItem();
    /// An item bound to the map, which it holds weakly.
    explicit VXTheme3DRangeItem(const boost::weak_ptr<VXTheme3DRange>& owner);
    ~VXTheme3DRangeItem() override;

    double GetStart();
    void SetStart(double start);
    double GetEnd();
    void SetEnd(double end);
    bool GetIsVisible();
    void SetIsVisible(bool visible);
    std::string GetCaption();
    void SetCaption(const std::string& caption);
    /// The item's own style object (the same one on every read); null until one is set, for a
    /// free-standing item.
    boost::shared_ptr<VXGeoStyle3D> GetStyle3D();
    /// Copies the style's settings into the item; null is refused (logged).
    void SetStyle3D(const boost::shared_ptr<VXGeoStyle3D>& style);
    bool GetIsModellingStyleEnabled();
    void SetIsModellingStyleEnabled(bool enabled);

    /// Position in the owner's list; -1 for a free-standing item or one no longer listed.
    int GetIndex() const;

private:
    /// The owner of a bound item that is still listed, with its position; null otherwise.
    boost::shared_ptr<VXTheme3DRange> Owner(int& index) const;

    double m_start = 0.0;
    double m_end = 0.0;
    bool m_visible = true;
    std::string m_caption;
    bool m_modellingStyle = false;
    boost::shared_ptr<VXGeoStyle3D> m_style;
    boost::weak_ptr<VXTheme3DRange> m_owner;
    bool m_bound = false;
};
