/*
 * A 3D shape made of parts, each an ordered array of points, kept in a list. Parts are copied in
 * whole at an index and removed by index. Points are taken as given, and NaN coordinates are
 * caught only by HasValidPart. The defining points are every part's points, part by part, and the
 * lengths sum the segments between neighbours, optionally closing each part.
 */
#include <KoGeometry3D/QZGeoParts3D.h>
#include <cmath>

namespace QZR
{
namespace
{
double distance(const PLTX::PltxPoint3D& a, const PLTX::PltxPoint3D& b)
{
    return std::sqrt((b.x - a.x) * (b.x - a.x) + (b.y - a.y) * (b.y - a.y) +
                     (b.z - a.z) * (b.z - a.z));
}

bool hasNaN(const PLTX::PltxPoint3D& p)
{
    return std::isnan(p.x) || std::isnan(p.y) || std::isnan(p.z);
}

PLTX::PltxArray<PLTX::PltxPoint3D> makePart(const PLTX::PltxPoint3D* points, int count)
{
    PLTX::PltxArray<PLTX::PltxPoint3D> part;
    part.Append(points, static_cast<uint32_t>(count));
    return part;
}
} // namespace

QZGeoParts3D::QZGeoParts3D() = default;
QZGeoParts3D::QZGeoParts3D(const QZGeoParts3D& other) = default;
QZGeoParts3D& QZGeoParts3D::operator=(const QZGeoParts3D& other) = default;
QZGeoParts3D::~QZGeoParts3D() = default;

bool QZGeoParts3D::AddSub(const PLTX::PltxPoint3D* points, int count)
{
    return InsertSub(GetSubCount(), points, count);
}

bool QZGeoParts3D::InsertSub(int index, const PLTX::PltxPoint3D* points, int count)
{
    // An index equal to the part count appends, which is how AddSub uses it.
    if (!points || count < 1 || index < 0 || index > GetSubCount())
        return false;
    m_parts.insert(m_parts.begin() + index, makePart(points, count));
    SetBoundsDirty(true);
    return true;
}

bool QZGeoParts3D::DelSub(int index)
{
    if (index < 0 || index >= GetSubCount())
        return false;
    m_parts.erase(m_parts.begin() + index);
    SetBoundsDirty(true);
    return true;
}

int QZGeoParts3D::GetSubPntCount(int index) const
{
    if (index < 0 || index >= GetSubCount())
        return 0;
    return static_cast<int>(m_parts[static_cast<size_t>(index)].GetSize());
}

const PLTX::PltxPoint3D* QZGeoParts3D::GetPoints(int index) const
{
    if (index < 0 || index >= GetSubCount())
        return nullptr;
    // Points into the part's own storage; the caller reads GetSubPntCount points from it.
    return m_parts[static_cast<size_t>(index)].GetData();
}

int QZGeoParts3D::GetPointCount() const
{
    int count = 0;
    for (const auto& part : m_parts)
        count += static_cast<int>(part.GetSize());
    return count;
}

void QZGeoParts3D::Clear()
{
    m_parts.clear();
    SetBoundsDirty(true);
}

void QZGeoParts3D::ForEachPoint3D(const std::function<void(const PLTX::PltxPoint3D&)>& visit) const
{
    for (const auto& part : m_parts)
    {
        for (uint32_t i = 0; i < part.GetSize(); ++i)
            visit(part.ElementAt(i));
    }
}

void QZGeoParts3D::MapPoints3D(
    const std::function<PLTX::PltxPoint3D(const PLTX::PltxPoint3D&)>& map)
{
    for (auto& part : m_parts)
    {
        for (uint32_t i = 0; i < part.GetSize(); ++i)
            part.ElementAt(i) = map(part.ElementAt(i));
    }
}

bool QZGeoParts3D::HasValidPart(int minimum) const
{
    bool enough = false;
    for (const auto& part : m_parts)
    {
        for (uint32_t i = 0; i < part.GetSize(); ++i)
        {
            // One NaN point anywhere makes the shape invalid, even after a long enough part has
            // been found.
            if (hasNaN(part.ElementAt(i)))
                return false;
        }
        // Parts of 1 and 3 points with a minimum of 2 give true: one part long enough suffices.
        enough = enough || static_cast<int>(part.GetSize()) >= minimum;
    }
    return enough;
}

double QZGeoParts3D::SumOfLengths(bool closed) const
{
    double length = 0;
    for (const auto& part : m_parts)
    {
        const uint32_t n = part.GetSize();
        for (uint32_t i = 1; i < n; ++i)
            length += distance(part.ElementAt(i - 1), part.ElementAt(i));
        // A two-point part is not closed, since its closing segment would repeat its only one. For
        // (0,0,0), (3,0,0), (3,4,0) the open length is 3 + 4 = 7 and the closed one 12.
        if (closed && n > 2)
            length += distance(part.ElementAt(n - 1), part.ElementAt(0));
    }
    return length;
}

} // namespace QZR
