#pragma once

#include "Geometry3D/ShapeOf.h"
#include "Geometry3D/TextStyleViewCache.h"

#include <KoGeometry3D/QZGeoPlacemark.h>
#include <string>

class VXTextStyle;

/// A named placemark of the page (type 108) over an engine QZGeoPlacemark, which a new wrapper
/// makes and owns: one inner geometry of any class, a name and a text style for the name.
///
/// "Geometry" hands out one view of the inner geometry, the same object while the page holds it;
/// a geometry object given to it is taken over: its engine geometry goes into the placemark
/// (the previous inner one is deleted) and the object becomes the view. "NameStyle" works the
/// same way for the name style. Views keep the placemark alive; when its engine placemark is
/// replaced, the geometry view is let go and the name style view follows the new one.
class VXGeoPlacemark : public ShapeOf<QZR::QZGeoPlacemark>
{
public:
    VXGeoPlacemark();
    ~VXGeoPlacemark() override;

    /// The view of the inner geometry; null when there is none or its class has no wrapper.
    boost::shared_ptr<VXGeometry> GetGeometry();
    /// Takes the engine geometry of an owning geometry object; a null or non-owning object, one
    /// without an engine geometry, one that holds this placemark or one the placemark holds
    /// already changes nothing.
    void SetGeometry(const boost::shared_ptr<VXGeometry>& geometry);
    /// "Name": the placemark's name, drawn beside it.

    /// The view of the name style; null without an engine placemark.
    boost::shared_ptr<VXTextStyle> GetNameStyle();
    /// Takes the settings of an owning text style, which becomes the view; anything else
    /// changes nothing.
    void SetNameStyle(const boost::shared_ptr<VXTextStyle>& style);

    /// "IsEmpty": true while the placemark holds no geometry (at its innermost), as a new
    /// placemark.
    bool IsEmpty() const override;
    /// Replaces the engine placemark as VXGeometry3D does; the geometry view is let go and the
    /// name style view points at the new placemark's name style (at none for null).
    bool SetQZGeometry(QZR::QZGeometry* geometry) override;

private:
    boost::weak_ptr<VXGeometry> m_geometryView;
    TextStyleViewCache m_nameStyleView;
};
