/*
 * A ground overlay: a picture laid flat at its centre's height, held as centre, width and height.
 * Its two defining points are the lower-left and upper-right corners, and the base edits rebuild
 * centre and size from where those corners go. A picture path fills in any side still zero.
 * Clearing sets the centre to NaN, which makes the overlay invalid.
 */
#include "ImageHeader.h"

#include <KoGeometry3D/QZGeoGroundOverlay.h>
#include <cmath>
#include <limits>

namespace QZR
{
namespace
{
bool usableSize(double size)
{
    // NaN fails this comparison, so it is refused; zero is accepted.
    return size >= 0;
}
} // namespace

QZGeoGroundOverlay::QZGeoGroundOverlay() = default;
QZGeoGroundOverlay::QZGeoGroundOverlay(const QZGeoGroundOverlay& other) = default;
QZGeoGroundOverlay& QZGeoGroundOverlay::operator=(const QZGeoGroundOverlay& other) = default;
QZGeoGroundOverlay::~QZGeoGroundOverlay() = default;

bool QZGeoGroundOverlay::SetWidth(double width)
{
    if (!usableSize(width))
        return false;
    m_width = width;
    SetBoundsDirty(true);
    return true;
}

bool QZGeoGroundOverlay::SetHeight(double height)
{
    if (!usableSize(height))
        return false;
    m_height = height;
    SetBoundsDirty(true);
    return true;
}

bool QZGeoGroundOverlay::SetImagePath(const PLTX::PltxUnicodeString& path)
{
    // An empty path drops the picture and keeps the size and the bounds as they are.
    if (path.IsEmpty())
    {
        m_imagePath.Empty();
        return true;
    }
    const std::optional<ImageSize> size = ReadImageSize(path.ToStd());
    if (!size)
        return false;
    m_imagePath = path;
    // Only sides still zero take the picture's size: width 10 and height 0 with a 640 by 480
    // picture give 10 by 480.
    if (m_width == 0)
        m_width = size->width;
    if (m_height == 0)
        m_height = size->height;
    SetBoundsDirty(true);
    return true;
}

bool QZGeoGroundOverlay::IsValid() const
{
    return !std::isnan(m_center.x) && !std::isnan(m_center.y) && !std::isnan(m_center.z);
}

void QZGeoGroundOverlay::Clear()
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    m_center = PLTX::PltxPoint3D(nan, nan, nan);
    m_width = 0;
    m_height = 0;
    m_imagePath.Empty();
    SetBoundsDirty(true);
}

void QZGeoGroundOverlay::ForEachPoint3D(
    const std::function<void(const PLTX::PltxPoint3D&)>& visit) const
{
    visit(PLTX::PltxPoint3D(m_center.x - m_width / 2, m_center.y - m_height / 2, m_center.z));
    visit(PLTX::PltxPoint3D(m_center.x + m_width / 2, m_center.y + m_height / 2, m_center.z));
}

void QZGeoGroundOverlay::MapPoints3D(
    const std::function<PLTX::PltxPoint3D(const PLTX::PltxPoint3D&)>& map)
{
    const PLTX::PltxPoint3D a =
        map(PLTX::PltxPoint3D(m_center.x - m_width / 2, m_center.y - m_height / 2, m_center.z));
    const PLTX::PltxPoint3D b =
        map(PLTX::PltxPoint3D(m_center.x + m_width / 2, m_center.y + m_height / 2, m_center.z));
    // Only two corners are mapped, so the result stays level and axis aligned: a quarter turn
    // about z takes a 4 by 2 overlay's corners (-2,-1) and (2,1) to (1,-2) and (-1,2), giving
    // width 2 and height 4.
    m_center = PLTX::PltxPoint3D((a.x + b.x) / 2, (a.y + b.y) / 2, (a.z + b.z) / 2);
    m_width = std::fabs(b.x - a.x);
    m_height = std::fabs(b.y - a.y);
}

} // namespace QZR
