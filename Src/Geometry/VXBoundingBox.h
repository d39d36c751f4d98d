#pragma once

#include <KoBase3D/QZBoundingBox.h>
#include <boost/shared_ptr.hpp>
#include <firebreath/JSAPIAuto.h>

class VXVector3D;

/// An axis-aligned 3D box value of the page, held by value. Corners are read and written as
/// copies: no vector object stays tied to the box.
class VXBoundingBox : public FB::JSAPIAuto
{
public:
    VXBoundingBox();
    explicit VXBoundingBox(const QZR::QZBoundingBox& box);

    /// "Center": a new vector at the box's centre.
    boost::shared_ptr<VXVector3D> GetCenter() const;
    /// "Lower": a new vector at the box's lower corner (smallest x, y and z).
    boost::shared_ptr<VXVector3D> GetLower() const;
    /// Moves the lower corner to the vector; null changes nothing.
    void SetLower(const boost::shared_ptr<VXVector3D>& lower);
    /// "Upper": a new vector at the box's upper corner (largest x, y and z).
    boost::shared_ptr<VXVector3D> GetUpper() const;
    /// Moves the upper corner to the vector; null changes nothing.
    void SetUpper(const boost::shared_ptr<VXVector3D>& upper);
    /// True for a box that holds nothing.
    bool IsEmpty() const { return m_box.IsNULL(); }
    /// True when both corners equal those of the other box; false for null.
    bool Equals(const boost::shared_ptr<VXBoundingBox>& other) const;

    /// The engine box, for the objects that pass it to the engine.
    const QZR::QZBoundingBox& GetValue() const { return m_box; }
    void SetValue(const QZR::QZBoundingBox& box) { m_box = box; }

private:
    QZR::QZBoundingBox m_box;
};
