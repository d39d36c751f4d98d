#pragma once

#include <boost/shared_ptr.hpp>
#include <boost/weak_ptr.hpp>
#include <firebreath/JSAPIAuto.h>
#include <string>

class VXGeoStyle3D;
class VXTheme3DUnique;

/// One item of a unique-value map. A free-standing item (made by the factory) keeps its own
/// values; a bound item (made by its map) reads and writes the map's engine item at its position
/// in the map's list, and gives "", false or null once the map or its place in it is gone.
class VXTheme3DUniqueItem : public FB::JSAPIAuto
{
public:
    /// A free-standing item: empty value and caption, visible, modelling style off, no style.
    VXTheme3DUniqueItem();
    /// An item bound to the map, which it holds weakly.
    explicit VXTheme3DUniqueItem(const boost::weak_ptr<VXTheme3DUnique>& owner);
    ~VXTheme3DUniqueItem() override;

    std::string GetUnique();
    void SetUnique(const std::string& value);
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
    boost::shared_ptr<VXTheme3DUnique> Owner(int& index) const;

    std::string m_unique;
    bool m_visible = true;
    std::string m_caption;
    bool m_modellingStyle = false;
    boost::shared_ptr<VXGeoStyle3D> m_style;
    boost::weak_ptr<VXTheme3DUnique> m_owner;
    bool m_bound = false;
};
