#pragma once

#include <KoBase/PltxArray.h>
#include <KoBase/PltxVariant.h>
#include <KoScene/QZLayer3D.h>
#include <KoToolkit/QZColorValue3D.h>
#include <map>
#include <memory>
#include <set>
#include <vector>

namespace QZR
{
class QZGeometry;
class QZHypsometricSetting;

/// An oblique-photography model layer (kind 15): besides what every layer does it colours
/// objects one by one, flattens the model inside tagged regions (or digs them out) and tells
/// the attribute values of the object selected last.
class QZLayer3DOSGBFile : public QZLayer3D
{
public:
    /// Kind of oblique-photography layers.
    static constexpr int kKind = 15;

    QZLayer3DOSGBFile();
    ~QZLayer3DOSGBFile() override;

    /// Fills `values` with the attribute values of the object selected last, in field order;
    /// false (nothing added) without a selected object with values.
    bool GetAllFieldValueOfLastSelected(PLTX::PltxArray<PLTX::PltxVariant>& values) const;

    /// The colours of objects, by identifier.
    void GetObjsColor(std::map<int, QZColorValue3D>& colors) const;
    /// Replaces the colours of objects by the map.
    void SetObjsColor(const std::map<int, QZColorValue3D>& colors);
    /// Gives every object its own colour back.
    void ResetObjsColor();
    /// Gives the named objects their own colours back.
    void ResetObjsColor(const std::set<int>& ids);

    /// Adds a flattening region (a 3D region, type 105), which the layer owns from then on;
    /// 0 (not taken) for null or another geometry, else 1.
    int AddFlattenRegion(QZGeometry* region, const PLTX::PltxUnicodeString& tag);
    /// Deletes the region at the index; false outside the range.
    bool DeleteAtFlattenRegion(int index);
    void ReleaseAllFlattenRegions();
    /// The region at the index, owned by the layer; null outside the range.
    QZGeometry* GetFlattenRegion(int index) const;
    int GetFlattenRegionCount() const { return static_cast<int>(m_regions.size()); }
    /// The tag of the region at the index; "" outside the range.
    PLTX::PltxUnicodeString GetFlattenRegionTag(int index) const;
    /// False outside the range.
    bool SetFlattenRegionTag(int index, const PLTX::PltxUnicodeString& tag);
    /// Index of the first region with the tag; -1 when none has it.
    int IndexofFlattenRegion(const PLTX::PltxUnicodeString& tag) const;

    /// True while the regions are dug out instead of flattened.
    bool IsExcavation() const { return m_excavation; }
    void SetExcavation(bool excavation) { m_excavation = excavation; }
    /// Objects more transparent than this (0 to 1) are not picked.
    double GetSelectionFiltrateByTransparency() const { return m_selectionFilter; }
    void SetSelectionFiltrateByTransparency(double filter) { m_selectionFilter = filter; }

    /// Vertical exaggeration of the models; 1 when made.
    float GetExaggeration() const { return m_exaggeration; }
    void SetExaggeration(float exaggeration) { m_exaggeration = exaggeration; }
    /// Scale of the distances at which finer levels load; 1 when made.
    double GetLODRangeScale() const { return m_lodRangeScale; }
    void SetLODRangeScale(double scale) { m_lodRangeScale = scale; }
    /// How selected objects clamp (the engine's codes: 1 to the object, 2 to the ground); 1 when
    /// made. Recorded in the call journal.
    int GetClampMode() const { return m_clampMode; }
    void SetClampMode(int mode);
    /// True while transparent objects are sorted before drawing; false when made.
    bool IsTransparentSorting() const { return m_transparentSorting; }
    void SetTransparentSorting(bool sorting) { m_transparentSorting = sorting; }
    /// The smallest and largest data value of the cache ("ovl:MinValue" and "ovl:MaxValue" of
    /// the configuration); 0 before.
    double GetDataMinValue() const;
    double GetDataMaxValue() const;
    /// Copies the setting into the layer's own (null removes it); the caller keeps the one it
    /// gave. Recorded in the call journal.
    void SetHypsometricSetting(const QZHypsometricSetting* setting);
    /// The layer's copy of the last setting given; null before (or after null was given).
    const QZHypsometricSetting* GetHypsometricSetting() const { return m_hypsometric.get(); }

    /// Depth offsets the models are drawn with; 0 when made.
    float m_fConstantPolygonOffset = 0.0f;
    float m_fSlopeScalePolygonOffset = 0.0f;

protected:
    void ReadConfigue(QZMarkup& markup) override;

private:
    struct Region
    {
        std::unique_ptr<QZGeometry> geometry;
        PLTX::PltxUnicodeString tag;
    };

    std::map<int, QZColorValue3D> m_colors;
    std::vector<Region> m_regions;
    bool m_excavation = false;
    double m_selectionFilter = 0.0;
    float m_exaggeration = 1.0f;
    double m_lodRangeScale = 1.0;
    int m_clampMode = 1;
    bool m_transparentSorting = false;
    double m_minValue = 0.0;
    double m_maxValue = 0.0;
    std::unique_ptr<QZHypsometricSetting> m_hypsometric;
};

} // namespace QZR
