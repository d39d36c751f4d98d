/*
 * Keeps an ordered list of sub-texts, each pinned to a 3D anchor, with index-checked reading and
 * editing. Every edit that changes the list marks the bounds dirty. The anchors are the only
 * points exposed to the generic point walks and maps, so moving or transforming the text moves
 * each anchor.
 */
#include <KoGeometry3D/QZGeoText3D.h>
#include <cmath>

namespace QZR
{
namespace
{
bool usable(const PLTX::PltxPoint3D& anchor)
{
    // Any NaN coordinate makes an anchor unusable; infinite values still pass.
    return !std::isnan(anchor.x) && !std::isnan(anchor.y) && !std::isnan(anchor.z);
}
} // namespace

QZGeoText3D::QZGeoText3D() = default;
QZGeoText3D::QZGeoText3D(const QZGeoText3D& other) = default;
QZGeoText3D& QZGeoText3D::operator=(const QZGeoText3D& other) = default;
QZGeoText3D::~QZGeoText3D() = default;

const QZSubText3D* QZGeoText3D::GetSub(int index) const
{
    // An index out of range yields null instead of reaching into the list.
    if (index < 0 || index >= GetSubCount())
        return nullptr;
    return &m_parts[static_cast<size_t>(index)].sub;
}

PLTX::PltxPoint3D QZGeoText3D::GetSubAnchor(int index) const
{
    // An index out of range returns a default-constructed point.
    if (index < 0 || index >= GetSubCount())
        return PLTX::PltxPoint3D();
    return m_parts[static_cast<size_t>(index)].anchor;
}

bool QZGeoText3D::AddSub(const PLTX::PltxPoint3D& anchor, const QZSubText3D& sub)
{
    return InsertSub(GetSubCount(), anchor, sub);
}

bool QZGeoText3D::InsertSub(int index, const PLTX::PltxPoint3D& anchor, const QZSubText3D& sub)
{
    // index may equal the count, which appends; AddSub relies on this.
    if (index < 0 || index > GetSubCount() || !usable(anchor))
        return false;
    m_parts.insert(m_parts.begin() + index, Part{anchor, sub});
    SetBoundsDirty(true);
    return true;
}

bool QZGeoText3D::SetSub(int index, const PLTX::PltxPoint3D& anchor, const QZSubText3D& sub)
{
    if (index < 0 || index >= GetSubCount() || !usable(anchor))
        return false;
    m_parts[static_cast<size_t>(index)] = Part{anchor, sub};
    SetBoundsDirty(true);
    return true;
}

bool QZGeoText3D::DelSub(int index)
{
    if (index < 0 || index >= GetSubCount())
        return false;
    m_parts.erase(m_parts.begin() + index);
    SetBoundsDirty(true);
    return true;
}

void QZGeoText3D::Clear()
{
    m_parts.clear();
    SetBoundsDirty(true);
}

void QZGeoText3D::ForEachPoint3D(const std::function<void(const PLTX::PltxPoint3D&)>& visit) const
{
    for (const Part& part : m_parts)
        visit(part.anchor);
}

void QZGeoText3D::MapPoints3D(const std::function<PLTX::PltxPoint3D(const PLTX::PltxPoint3D&)>& map)
{
    // Bounds are not marked dirty here; Transform does that after calling this.
    for (Part& part : m_parts)
        part.anchor = map(part.anchor);
}

} // namespace QZR
