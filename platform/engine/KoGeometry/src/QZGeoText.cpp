/*
 * A text label at an anchor point, sized by its style: each character is style-width wide
 * (style-height when the width is 0) and the text is style-height tall. MapPoints moves only the
 * anchor, so turning or mirroring keeps the size. A NaN anchor, as Clear leaves it, makes the text
 * invalid, and the edits then return false.
 */
#include <KoGeometry/QZGeoText.h>
#include <algorithm>
#include <cmath>
#include <limits>

namespace QZR
{
QZGeoText::QZGeoText() = default;
QZGeoText::QZGeoText(const QZGeoText& other) = default;
QZGeoText& QZGeoText::operator=(const QZGeoText& other) = default;
QZGeoText::~QZGeoText() = default;

void QZGeoText::SetText(const PLTX::PltxUnicodeString& text)
{
    m_text = text;
    SetBoundsDirty(true);
}

void QZGeoText::SetAnchor(const PLTX::PltxPoint2D& anchor)
{
    m_anchor = anchor;
    SetBoundsDirty(true);
}

bool QZGeoText::IsValid() const
{
    return !std::isnan(m_anchor.x) && !std::isnan(m_anchor.y);
}

bool QZGeoText::Resize(const PLTX::PltxRect2D& rect)
{
    if (!IsValid())
        return false;
    m_anchor = PLTX::PltxPoint2D(rect.left, rect.bottom);
    // Spreads the width over the characters: a 30-wide rectangle and text "abc" give width 10.
    m_style.SetWidth(rect.Width() / CharacterCount());
    m_style.SetHeight(rect.Height());
    SetBoundsDirty(true);
    return true;
}

bool QZGeoText::Inflate(double dx, double dy)
{
    if (!IsValid())
        return false;
    const PLTX::PltxRect2D b = GetBounds();
    // Written as !(x > 0) so that NaN sizes are refused too.
    if (!(b.Width() + 2 * dx > 0) || !(b.Height() + 2 * dy > 0))
        return false;
    // Widens the current bounds by dx on each side and dy at top and bottom, then lets Resize
    // refit the style.
    return Resize(PLTX::PltxRect2D(b.left - dx, b.top + dy, b.right + dx, b.bottom - dy));
}

void QZGeoText::Clear()
{
    m_text.Empty();
    m_anchor = PLTX::PltxPoint2D(std::numeric_limits<double>::quiet_NaN(),
                                 std::numeric_limits<double>::quiet_NaN());
    SetBoundsDirty(true);
}

PLTX::PltxRect2D QZGeoText::ComputeBounds() const
{
    if (!IsValid())
        return PLTX::PltxRect2D();
    // Example: anchor (5, 2), width 0, height 4, text "ab": the width falls back to 4, giving left
    // 5, right 13, bottom 2, top 6; min and max keep the rectangle upright for negative sizes.
    const double charWidth = m_style.GetWidth() != 0 ? m_style.GetWidth() : m_style.GetHeight();
    const double x2 = m_anchor.x + charWidth * CharacterCount();
    const double y2 = m_anchor.y + m_style.GetHeight();
    return PLTX::PltxRect2D(std::min(m_anchor.x, x2),
                            std::max(m_anchor.y, y2),
                            std::max(m_anchor.x, x2),
                            std::min(m_anchor.y, y2));
}

void QZGeoText::MapPoints(const std::function<PLTX::PltxPoint2D(const PLTX::PltxPoint2D&)>& map)
{
    m_anchor = map(m_anchor);
}

int QZGeoText::CharacterCount() const
{
    // At least 1, so empty text still has one character's box and Resize never divides by 0.
    return std::max(1, m_text.GetLength());
}

} // namespace QZR
