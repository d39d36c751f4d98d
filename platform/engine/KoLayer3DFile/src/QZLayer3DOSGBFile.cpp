/*
 * Implements the oblique-photography layer's bookkeeping. Object colours live in a map keyed by
 * object identifier. Flattening regions are owned geometries, each with a tag, kept in insertion
 * order. The data range comes from the configuration and is read back under the configuration
 * lock. The hypsometric setting is held as the layer's own copy. Region indexes are positions in
 * the vector, so every index-based call sees the shift that a deletion causes.
 */
#include <KoBase/QZCallJournal.h>
#include <KoGeometry/QZGeometry.h>
#include <KoLayer3DFile/QZLayer3DOSGBFile.h>
#include <KoLayer3DFile/QZLayer3DVolumeFile.h>
#include <KoRender/QZHypsometricSetting.h>
#include <KoToolkit/QZMarkup.h>
#include <string>

namespace QZR
{
namespace
{
/// Type code of the 3D region.
constexpr int kRegion3DType = 105;
} // namespace

QZLayer3DOSGBFile::QZLayer3DOSGBFile() : QZLayer3D(kKind) {}

QZLayer3DOSGBFile::~QZLayer3DOSGBFile() = default;

bool QZLayer3DOSGBFile::GetAllFieldValueOfLastSelected(
    PLTX::PltxArray<PLTX::PltxVariant>& values) const
{
    // Collected into a local vector first, so `values` is left untouched when nothing is selected;
    // entries it already holds stay in place, with the new ones appended after them.
    std::vector<PLTX::PltxVariant> selected;
    if (!GetLastSelectedValues(selected))
        return false;
    for (const PLTX::PltxVariant& value : selected)
        values.Add(value);
    return true;
}

void QZLayer3DOSGBFile::GetObjsColor(std::map<int, QZColorValue3D>& colors) const
{
    // Overwrites whatever the caller's map held, rather than merging into it.
    colors = m_colors;
}

void QZLayer3DOSGBFile::SetObjsColor(const std::map<int, QZColorValue3D>& colors)
{
    m_colors = colors;
}

void QZLayer3DOSGBFile::ResetObjsColor()
{
    m_colors.clear();
}

void QZLayer3DOSGBFile::ResetObjsColor(const std::set<int>& ids)
{
    // Identifiers without a colour entry are silently ignored by erase.
    for (const int id : ids)
        m_colors.erase(id);
}

int QZLayer3DOSGBFile::AddFlattenRegion(QZGeometry* region, const PLTX::PltxUnicodeString& tag)
{
    // A refused geometry is not taken, so the caller still owns it and must delete it.
    if (!region || region->GetType() != kRegion3DType)
        return 0;
    // From here the layer owns the geometry; DeleteAtFlattenRegion or ReleaseAllFlattenRegions
    // destroys it.
    m_regions.push_back(Region{std::unique_ptr<QZGeometry>(region), tag});
    return 1;
}

bool QZLayer3DOSGBFile::DeleteAtFlattenRegion(int index)
{
    if (index < 0 || index >= GetFlattenRegionCount())
        return false;
    // Later regions move down: with three regions, deleting index 0 makes the former index 1 the
    // new 0.
    m_regions.erase(m_regions.begin() + index);
    return true;
}

void QZLayer3DOSGBFile::ReleaseAllFlattenRegions()
{
    m_regions.clear();
}

QZGeometry* QZLayer3DOSGBFile::GetFlattenRegion(int index) const
{
    if (index < 0 || index >= GetFlattenRegionCount())
        return nullptr;
    return m_regions[static_cast<size_t>(index)].geometry.get();
}

PLTX::PltxUnicodeString QZLayer3DOSGBFile::GetFlattenRegionTag(int index) const
{
    if (index < 0 || index >= GetFlattenRegionCount())
        return PLTX::PltxUnicodeString();
    return m_regions[static_cast<size_t>(index)].tag;
}

bool QZLayer3DOSGBFile::SetFlattenRegionTag(int index, const PLTX::PltxUnicodeString& tag)
{
    if (index < 0 || index >= GetFlattenRegionCount())
        return false;
    m_regions[static_cast<size_t>(index)].tag = tag;
    return true;
}

int QZLayer3DOSGBFile::IndexofFlattenRegion(const PLTX::PltxUnicodeString& tag) const
{
    // Tags need not be unique; a linear scan returns the lowest index, e.g. tags "a","b","a" give
    // 0 for "a".
    for (size_t i = 0; i < m_regions.size(); ++i)
    {
        if (m_regions[i].tag == tag)
            return static_cast<int>(i);
    }
    return -1;
}

void QZLayer3DOSGBFile::SetClampMode(int mode)
{
    QZCallJournal::Record("QZLayer3DOSGBFile::SetClampMode(" + std::to_string(mode) + ")");
    m_clampMode = mode;
}

double QZLayer3DOSGBFile::GetDataMinValue() const
{
    auto lock = LockConfigue();
    return m_minValue;
}

double QZLayer3DOSGBFile::GetDataMaxValue() const
{
    auto lock = LockConfigue();
    return m_maxValue;
}

void QZLayer3DOSGBFile::SetHypsometricSetting(const QZHypsometricSetting* setting)
{
    QZCallJournal::Record("QZLayer3DOSGBFile::SetHypsometricSetting");
    if (!setting)
    {
        m_hypsometric.reset();
        return;
    }
    // An existing copy is reused and overwritten; the caller's pointer itself is never stored.
    if (!m_hypsometric)
        m_hypsometric = std::make_unique<QZHypsometricSetting>();
    m_hypsometric->CopyFrom(*setting);
}

void QZLayer3DOSGBFile::ReadConfigue(QZMarkup& markup)
{
    // The shared reader leaves the previous range for any element the configuration lacks.
    ReadDataRange(markup, m_minValue, m_maxValue);
}

} // namespace QZR
