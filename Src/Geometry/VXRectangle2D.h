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

    double GetBottom() const { return m_rect.bottom; }
    void SetBottom(double bottom) { m_rect.bottom = bottom; }
    /// A new point at the rectangle's centre.
    boost::shared_ptr<VXPoint2D> GetCenter() const;
    double GetHeight() const { return m_rect.Height(); }
    double GetLeft() const { return m_rect.left; }
    void SetLeft(double left) { m_rect.left = left; }
    double GetRight() const { return m_rect.right; }
    void SetRight(double right) { m_rect.right = right; }
    double GetTop() const { return m_rect.top; }
    void SetTop(double top) { m_rect.top = top; }
    double GetWidth() const { return m_rect.Width(); }
    bool IsEmpty() const { return m_rect.IsEmpty(); }
    bool IsValid() const { return m_rect.IsValid(); }

    /// The engine rectangle, for the objects that pass it to the engine.
    const PLTX::PltxRect2D& GetValue() const { return m_rect; }
    void SetValue(const PLTX::PltxRect2D& rect) { m_rect = rect; }

private:
    PLTX::PltxRect2D m_rect;
};
