#pragma once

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

    double GetRotation() const;
    void SetRotation(double angle);
    std::string GetText() const;
    void SetText(const std::string& text);
    /// The part's own anchor object.
    boost::shared_ptr<VXPoint3D> GetAnchorPoint() const;
    /// Copies the point's coordinates into the part's own anchor; null changes nothing.
    void SetAnchorPoint(const boost::shared_ptr<VXPoint3D>& point);
    double GetX() const;
    void SetX(double x);
    double GetY() const;
    void SetY(double y);
    double GetZ() const;
    void SetZ(double z);
    /// A new part with a copy of the sub-text and an anchor of its own at the same place.
    boost::shared_ptr<VXTextPart3D> Clone() const;
    /// Moves the anchor by dx, dy and dz.
    void Offset(double dx, double dy, double dz);

    /// The engine sub-text, for the text that takes the part.
    const QZR::QZSubText3D& GetSubText() const { return m_sub; }
    void SetSubText(const QZR::QZSubText3D& sub) { m_sub = sub; }

private:
    boost::shared_ptr<VXPoint3D> m_anchor;
    QZR::QZSubText3D m_sub;
};
