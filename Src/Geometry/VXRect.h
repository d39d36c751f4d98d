#pragma once

#include <KoBase/PltxRect.h>
#include <boost/shared_ptr.hpp>
#include <firebreath/JSAPIAuto.h>

class VXPoint;
class VXPoint2D;

/// An integer rectangle value of the page (screen convention: y grows downwards).
///
/// Edges are read as numbers and written from numbers truncated toward zero; a number beyond
/// the 32-bit range is stored as the nearest 32-bit value and NaN as 0.
class VXRect : public FB::JSAPIAuto
{
public:
    VXRect();

    /// "Bottom": the bottom edge, in pixels.
    double GetBottom() const { return m_rect.bottom; }
    void SetBottom(double bottom);
    /// A new point at the rectangle's centre.
    boost::shared_ptr<VXPoint2D> GetCenter() const;
    /// "Height": bottom minus top, in pixels.
    double GetHeight() const { return m_rect.Height(); }
    /// "Left": the left edge, in pixels.
    double GetLeft() const { return m_rect.left; }
    void SetLeft(double left);
    /// "Right": the right edge, in pixels.
    double GetRight() const { return m_rect.right; }
    void SetRight(double right);
    /// "Top": the top edge, in pixels.
    double GetTop() const { return m_rect.top; }
    void SetTop(double top);
    /// "Width": right minus left, in pixels.
    double GetWidth() const { return m_rect.Width(); }
    /// "IsEmpty": true when the rectangle has no width or no height.
    bool IsEmpty() const { return m_rect.IsEmpty(); }
    /// True when left is not right of right and top not below bottom.
    bool IsValid() const { return m_rect.left <= m_rect.right && m_rect.top <= m_rect.bottom; }
    /// "BottomRight": a new pixel point at the bottom right corner.
    boost::shared_ptr<VXPoint> GetBottomRight() const;
    /// "TopLeft": a new pixel point at the top left corner.
    boost::shared_ptr<VXPoint> GetTopLeft() const;

    /// The engine rectangle, for the objects that pass it to the engine.
    const PLTX::PltxRect& GetValue() const { return m_rect; }
    void SetValue(const PLTX::PltxRect& rect) { m_rect = rect; }

private:
    PLTX::PltxRect m_rect;
};
