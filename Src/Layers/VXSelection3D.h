#pragma once

#include "Base/EngineHolder.h"
#include "Layers/VXLayer3DFwd.h"

#include <KoScene/QZSelection3D.h>
#include <boost/shared_ptr.hpp>
#include <cstdint>
#include <firebreath/JSAPIAuto.h>
#include <vector>

class VXGeoStyle3D;
class VXTextStyle;

/// The page's view of the selection of one 3D layer: the identifiers of its selected objects,
/// the styles they are drawn with, and the layer. The layer object makes it and points it at
/// the engine selection, which the engine layer owns; this object never makes or deletes one.
/// Without an engine selection (never set, or its layer gone) it reads 0, true for "IsEmpty",
/// -1 or null, and changes nothing.
class VXSelection3D : public FB::JSAPIAuto
{
public:
    VXSelection3D();
    ~VXSelection3D() override;

    /// Points the object at an engine selection (null for none); never owned.
    void SetQZSelection3D(QZR::QZSelection3D* selection);
    QZR::QZSelection3D* GetQZSelection3D() const;
    /// Makes the layer object once, over the selection's layer; true only when it made one and
    /// could point it at a layer.
    bool InitLayer3D();
    /// Lets go of the engine selection and of what it shows (its layer went away).
    void Unbind();

    /// "Count": the number of selected objects; 0 without an engine selection.
    int GetCount() const;
    /// "IsEmpty": true when nothing is selected.
    bool GetIsEmpty() const;
    /// "Layer3D": the layer object, made on first use; never owns its layer.
    boost::shared_ptr<VXLayer3D> GetLayer3D();
    /// "Style3D": the one style object, pointed at the selection's style on every read.
    boost::shared_ptr<VXGeoStyle3D> GetStyle3D();
    /// Gives the selection a copy of the object's style; without a style nothing changes.
    void SetStyle3D(const boost::shared_ptr<VXGeoStyle3D>& style);
    /// "TextStyle": the one text style object, pointed at the selection's text style.
    boost::shared_ptr<VXTextStyle> GetTextStyle();
    void SetTextStyle(const boost::shared_ptr<VXTextStyle>& style);
    /// The identifier at the position; -1 outside 0 to Count - 1.
    int get_Item(int index) const;
    /// Selects the identifier and redraws the layer's selection; Count - 1. Only objects the
    /// layer holds can be selected: -1 (logged), with nothing changed, for any other identifier.
    int Add(int id);
    /// Lets the layer drop what it draws for the selection, then empties it.
    void RemoveAll();
    /// Removes `count` positions from `index` when the index is inside the selection.
    void RemoveAt(int index, int count);
    /// Removes the identifier; a negative or unselected one changes nothing.
    void Remove(int id);
    /// Selects every identifier in order; the number taken, which leaves out (logged) the
    /// identifiers of objects the layer does not hold; -1 without a selection.
    int Append(const std::vector<unsigned int>& ids);

private:
    boost::shared_ptr<VXLayer3D> m_layer;
    boost::shared_ptr<VXTextStyle> m_textStyle;
    boost::shared_ptr<VXGeoStyle3D> m_style;
    EngineHolder<QZR::QZSelection3D> m_selection{nullptr, false};
};
