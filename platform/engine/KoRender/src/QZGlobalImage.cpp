/*
 * Owns excavation regions, each a geometry with a tag, in insertion order. An index is a position
 * in that list, so deleting a region shifts every later one down by one. Getters and setters that
 * take an index throw std::out_of_range for a bad one.
 */
#include <KoGeometry/QZGeometry.h>
#include <KoRender/QZGlobalImage.h>
#include <algorithm>
#include <stdexcept>
#include <string>

namespace QZR
{
QZGlobalImage::QZGlobalImage() = default;

QZGlobalImage::~QZGlobalImage() = default;

void QZGlobalImage::SetTransparency(double transparency)
{
    m_transparency = transparency;
}

int QZGlobalImage::AddExcavationRegion(QZGeometry* geometry, const PLTX::PltxUnicodeString& tag)
{
    // A null geometry or one already held returns -1 and takes no ownership; otherwise the region
    // takes ownership and the new index is returned.
    if (!geometry)
        return -1;
    const bool held =
        std::any_of(m_regions.begin(),
                    m_regions.end(),
                    [geometry](const Region& region) { return region.geometry.get() == geometry; });
    if (held)
        return -1;
    m_regions.push_back(Region{std::unique_ptr<QZGeometry>(geometry), tag});
    return static_cast<int>(m_regions.size()) - 1;
}

void QZGlobalImage::ReleaseAllExcavationRegion()
{
    m_regions.clear();
}

QZGeometry* QZGlobalImage::GetExcavationRegion(int index) const
{
    return At(index).geometry.get();
}

PLTX::PltxUnicodeString QZGlobalImage::GetExcavationRegionTag(int index) const
{
    return At(index).tag;
}

// Tags may repeat; the first region with a matching tag wins.
int QZGlobalImage::IndexofExcavationRegion(const PLTX::PltxUnicodeString& tag) const
{
    for (std::size_t i = 0; i < m_regions.size(); ++i)
    {
        if (m_regions[i].tag == tag)
            return static_cast<int>(i);
    }
    return -1;
}

bool QZGlobalImage::DeleteAtExcavationRegion(int index)
{
    // Called only for its range check, which throws before anything is erased; so the method
    // either returns true or throws.
    At(index);
    m_regions.erase(m_regions.begin() + index);
    return true;
}

bool QZGlobalImage::SetExcavationRegionTag(int index, const PLTX::PltxUnicodeString& tag)
{
    At(index).tag = tag;
    return true;
}

QZGlobalImage::Region& QZGlobalImage::At(int index)
{
    // Shared by both overloads; the const one casts away const to reuse this check.
    if (index < 0 || index >= GetExcavationRegionCount())
        throw std::out_of_range("excavation region index " + std::to_string(index));
    return m_regions[static_cast<std::size_t>(index)];
}

const QZGlobalImage::Region& QZGlobalImage::At(int index) const
{
    return const_cast<QZGlobalImage*>(this)->At(index);
}

} // namespace QZR
