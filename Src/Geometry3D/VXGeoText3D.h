#pragma once

#include "Geometry3D/ShapeOf.h"
#include "Geometry3D/TextStyleViewCache.h"

#include <KoGeometry3D/QZGeoText3D.h>
#include <KoGeometry3D/QZSubText3D.h>
#include <boost/shared_ptr.hpp>
#include <firebreath/JSAPIAuto.h>
#include <string>

class VXPoint3D;

/// One part of a 3D text as a value of the page: a string, its turn (in the engine's unit) and
/// its anchor point. The anchor is one point object for the part's whole life: "AnchorPoint"
/// hands out that very object, so changing it moves the part.
class VXTextPart3D : public FB::JSAPIAuto
{
public:
    VXTextPart3D();
    ~VXTextPart3D() override;

    /// "Rotation": the part's turn, kept as given (nothing here draws text, so no unit applies).
    double GetRotation() const;
    void SetRotation(double angle);
    /// "Text": the part's string.
    std::string GetText() const;
    void SetText(const std::string& text);
    /// "AnchorPoint": the part's own anchor point; writing a point copies its coordinates, null
    /// changes nothing.
    boost::shared_ptr<VXPoint3D> GetAnchorPoint() const;
    /// Copies the point's coordinates into the part's own anchor; null changes nothing.
    void SetAnchorPoint(const boost::shared_ptr<VXPoint3D>& point);
    /// "X": the anchor's x coordinate.
    double GetX() const;
    void SetX(double x);
    /// "Y": the anchor's y coordinate.
    double GetY() const;
    void SetY(double y);
    /// "Z": the anchor's z coordinate.
    double GetZ() const;
    void SetZ(double z);
    /// A new part with a copy of the sub-text and an anchor of its own at the same place.
    boost::shared_ptr<VXTextPart3D> Clone() const;
    /// "Offset": moves the anchor by dx, dy and dz.
    void Offset(double dx, double dy, double dz);

    /// The engine sub-text, for the text that takes the part.
    const QZR::QZSubText3D& GetSubText() const { return m_sub; }
    void SetSubText(const QZR::QZSubText3D& sub) { m_sub = sub; }

private:
    boost::shared_ptr<VXPoint3D> m_anchor;
    QZR::QZSubText3D m_sub;
};

class VXTextStyle;

/// A 3D text of the page (type 107) over an engine QZGeoText3D, which a new wrapper makes and
/// owns: parts, each a string at its own anchor, drawn with one text style. Parts are copied in
/// and out; the part objects are never kept.
///
/// "TextStyle" hands out a view of the text's own text style, the same object while the page
/// holds it; writing an owning text style copies its settings into the text and turns that very
/// object into the view. When the engine text is replaced the view follows the new one.
class VXGeoText3D : public ShapeOf<QZR::QZGeoText3D>
{
public:
    VXGeoText3D();
    ~VXGeoText3D() override;

    /// "PartCount": the number of parts of the text; 0 without an engine text.

    /// The strings of all parts in order, with nothing between them.
    std::string GetText() const;
    /// The view of the text's text style; null without an engine text.
    boost::shared_ptr<VXTextStyle> GetTextStyle();
    /// Takes the settings of an owning text style, which becomes the view; anything else
    /// changes nothing.
    void SetTextStyle(const boost::shared_ptr<VXTextStyle>& style);
    /// Appends a copy of the part: 1 when the engine took it, else 0.
    int AddPart(const boost::shared_ptr<VXTextPart3D>& part);
    /// A new part holding a copy of the engine part; null for an index out of range.
    boost::shared_ptr<VXTextPart3D> GetPart(int index) const;
    /// The index of the first part with the same string (anchor and turn not compared); -1 for
    /// none or null.
    int IndexOf(const boost::shared_ptr<VXTextPart3D>& part) const;
    /// Puts a copy of the part before the index (0 to "PartCount"); false when refused.
    bool InsertPart(int index, const boost::shared_ptr<VXTextPart3D>& part);
    /// "RemovePart": removes the part at the index; false for an index outside 0 to "PartCount"-1.
    bool RemovePart(int index);
    /// Replaces the part at the index with a copy; false when refused.
    bool SetPart(int index, const boost::shared_ptr<VXTextPart3D>& part);

    /// "IsEmpty": true without parts, as a new text.
    bool IsEmpty() const override;
    /// Replaces the engine text as VXGeometry3D does and points the text style view at the new
    /// text's style (at none for null).
    bool SetQZGeometry(QZR::QZGeometry* geometry) override;

private:
    TextStyleViewCache m_textStyleView;
};
