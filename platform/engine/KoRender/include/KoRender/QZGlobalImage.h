#pragma once

#include <KoBase/PltxUnicodeString.h>
#include <KoRender/QZRenderObject.h>
#include <memory>
#include <vector>

namespace QZR
{
class QZGeometry;

/// The image that covers a scene's globe, with its transparency and its excavation regions:
/// areas where the globe's surface is cut away, each a geometry with a text tag, kept in the
/// order they were added. The scene makes it and deletes it with itself; visible when made.
///
/// Like the engine's arrays, the operations that take an index throw std::out_of_range for an
/// index below 0 or not below the count.
class QZGlobalImage : public QZRenderObject, public QZInstanceCounter<QZGlobalImage>
{
public:
    QZGlobalImage();
    /// Deletes the excavation regions' geometries.
    ~QZGlobalImage() override;

    /// The engine's transparency value (0 when made), kept as given.
    double GetTransparency() const { return m_transparency; }
    void SetTransparency(double transparency);

    int GetExcavationRegionCount() const { return static_cast<int>(m_regions.size()); }
    /// Adds the geometry as an excavation region with the tag and takes it over: the image
    /// deletes it when the region is removed or the image goes. Returns the region's index; -1,
    /// with nothing taken over, for null or a geometry the image holds already.
    int AddExcavationRegion(QZGeometry* geometry, const PLTX::PltxUnicodeString& tag);
    /// Removes and deletes every excavation region.
    void ReleaseAllExcavationRegion();
    /// The geometry of the region at the index; it stays the image's.
    QZGeometry* GetExcavationRegion(int index) const;
    PLTX::PltxUnicodeString GetExcavationRegionTag(int index) const;
    /// Index of the first region with exactly this tag; -1 when there is none.
    int IndexofExcavationRegion(const PLTX::PltxUnicodeString& tag) const;
    /// Removes the region at the index and deletes its geometry; true.
    bool DeleteAtExcavationRegion(int index);
    /// Gives the region at the index another tag; true.
    bool SetExcavationRegionTag(int index, const PLTX::PltxUnicodeString& tag);

private:
    struct Region
    {
        std::unique_ptr<QZGeometry> geometry;
        PLTX::PltxUnicodeString tag;
    };

    Region& At(int index);
    const Region& At(int index) const;

    double m_transparency = 0.0;
    std::vector<Region> m_regions;
};

} // namespace QZR
