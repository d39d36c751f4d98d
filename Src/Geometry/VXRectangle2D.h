#pragma once

#include <KoBase/PltxRect2D.h>
#include <boost/shared_ptr.hpp>
#include <firebreath/JSAPIAuto.h>

class VXPoint2D;

/// A rectangle of doubles of the page, such as a geographic extent (y grows upwards).
class VXRectangle2D : public FB::JSAPIAuto
{
public:
    VXRectangle2D();
    explicit VXRectangle2D(const PLTX::PltxRect2D& rect);

    /// "Bottom": the bottom edge: the lowest latitude, in degrees.
    double GetBottom() const { return m_rect.bottom; }
    void SetBottom(double bottom) { m_rect.bottom = bottom; }
    /// A new point at the rectangle's centre.
    boost::shared_ptr<VXPoint2D> GetCenter() const;
    /// "Height": top minus bottom, in degrees.
    double GetHeight() const { return m_rect.Height(); }
    /// "Left": the left edge: the lowest longitude, in degrees.
    double GetLeft() const { return m_rect.left; }
    void SetLeft(double left) { m_rect.left = left; }
    /// "Right": the right edge: the highest longitude, in degrees.
    double GetRight() const { return m_rect.right; }
    void SetRight(double right) { m_rect.right = right; }
    /// "Top": the top edge: the highest latitude, in degrees.
    double GetTop() const { return m_rect.top; }
    void SetTop(double top) { m_rect.top = top; }
    /// "Width": right minus left, in degrees.
    double GetWidth() const { return m_rect.Width(); }
    /// "IsEmpty": true when the rectangle has no width or no height.
    bool IsEmpty() const { return m_rect.IsEmpty(); }
    /// "IsValid": true when left is not right of right and bottom not above top.
    bool IsValid() const { return m_rect.IsValid(); }

    /// The engine rectangle, for the objects that pass it to the engine.
    const PLTX::PltxRect2D& GetValue() const { return m_rect; }
    void SetValue(const PLTX::PltxRect2D& rect) { m_rect = rect; }

private:
    PLTX::PltxRect2D m_rect;
};
