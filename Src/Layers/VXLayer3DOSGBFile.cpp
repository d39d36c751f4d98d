/*
 * Gives the page's script object for an oblique-photography model layer its own properties on top
 * of the base layer's. Each accessor reaches the engine through OSGBLayer, which narrows the base
 * class's engine layer to the oblique-photography type, and acts only when that yields a layer;
 * the Read and Write rows get the same layer through GetEngine. The style is only held here, while
 * the hypsometric setting is held here and also handed to the engine.
 */
#include "Layers/VXLayer3DOSGBFile.h"

#include "Layers/VXHypsometricSetting.h"
#include "Styles/VXGeoStyle3D.h"

#include <KoLayer3DFile/QZLayer3DOSGBFile.h>
#include <boost/make_shared.hpp>
#include <set>

namespace
{
/// Clamp modes of the engine: selected objects clamp to the object, or to the ground.
constexpr int kClampToObject = 1;
constexpr int kClampToGround = 2;
} // namespace

// The style starts as a fresh object and SetStyle only ever replaces it with a non-null one, so
// GetStyle never returns null.
VXLayer3DOSGBFile::VXLayer3DOSGBFile() : m_style(boost::make_shared<VXGeoStyle3D>())
{
    using S = VXLayer3DOSGBFile;
    using E = QZR::QZLayer3DOSGBFile;
    registerClassMembers<S>(
        [](auto& r)
        {
            // Model display.
            r.GetSet("Exaggeration", &S::Read<&E::GetExaggeration>, &S::Write<&E::SetExaggeration>);
            r.GetSet(
                "LODRangeScale", &S::Read<&E::GetLODRangeScale>, &S::Write<&E::SetLODRangeScale>);
            r.GetSet("IsSelectClampToObject",
                     &S::GetIsSelectClampToObject,
                     &S::SetIsSelectClampToObject);
            r.GetSet("ConstantPolygonOffset",
                     &S::GetConstantPolygonOffset,
                     &S::SetConstantPolygonOffset);
            r.GetSet("SlopeScalePolygonOffset",
                     &S::GetSlopeScalePolygonOffset,
                     &S::SetSlopeScalePolygonOffset);
            r.GetSet("TransparentSorting",
                     &S::Read<&E::IsTransparentSorting>,
                     &S::Write<&E::SetTransparentSorting>);
            // Data values and colouring.
            r.Get("MinDataValue", &S::Read<&E::GetDataMinValue>);
            r.Get("MaxDataValue", &S::Read<&E::GetDataMaxValue>);
            r.GetSet("HypsometricSetting", &S::GetHypsometricSetting, &S::SetHypsometricSetting);
            // Selection and style.
            r.GetSet(
                "SelectionFiltrateByTransparency",
                // The oblique-photography registration of the name, which replaces the layer's.
                &S::Read<&E::GetSelectionFiltrateByTransparency>,
                &S::Write<&E::SetSelectionFiltrateByTransparency>);
            r.GetSet("Style", &S::GetStyle, &S::SetStyle);
            r.Method("SetObjectsVisible", &S::SetObjectsVisible);
        });
}

VXLayer3DOSGBFile::~VXLayer3DOSGBFile() = default;

QZR::QZLayer3DOSGBFile* VXLayer3DOSGBFile::OSGBLayer() const
{
    // Null when the base holds no engine layer or holds one of another kind; each caller tests for
    // that.
    return dynamic_cast<QZR::QZLayer3DOSGBFile*>(GetQZLayer3D());
}

bool VXLayer3DOSGBFile::GetIsSelectClampToObject() const
{
    const QZR::QZLayer3DOSGBFile* layer = OSGBLayer();
    // Only mode 2 reads false: a layer in mode 0 reads true, and no layer reads false.
    return layer && layer->GetClampMode() != kClampToGround;
}

void VXLayer3DOSGBFile::SetIsSelectClampToObject(bool clamp)
{
    // True sends mode 1 and false sends mode 2, so a layer that reads true in mode 0 becomes mode
    // 1 when that value is written back unchanged.
    if (QZR::QZLayer3DOSGBFile* layer = OSGBLayer())
        layer->SetClampMode(clamp ? kClampToObject : kClampToGround);
}

float VXLayer3DOSGBFile::GetConstantPolygonOffset() const
{
    const QZR::QZLayer3DOSGBFile* layer = OSGBLayer();
    // The offsets are public fields of the engine layer, read and written directly with no engine
    // call; without a layer this reads 0.
    return layer ? layer->m_fConstantPolygonOffset : 0.0f;
}

void VXLayer3DOSGBFile::SetConstantPolygonOffset(float offset)
{
    if (QZR::QZLayer3DOSGBFile* layer = OSGBLayer())
        layer->m_fConstantPolygonOffset = offset;
}

float VXLayer3DOSGBFile::GetSlopeScalePolygonOffset() const
{
    const QZR::QZLayer3DOSGBFile* layer = OSGBLayer();
    return layer ? layer->m_fSlopeScalePolygonOffset : 0.0f;
}

void VXLayer3DOSGBFile::SetSlopeScalePolygonOffset(float offset)
{
    if (QZR::QZLayer3DOSGBFile* layer = OSGBLayer())
        layer->m_fSlopeScalePolygonOffset = offset;
}

boost::shared_ptr<VXHypsometricSetting> VXLayer3DOSGBFile::GetHypsometricSetting() const
{
    return m_hypsometricSetting;
}

void VXLayer3DOSGBFile::SetHypsometricSetting(
    const boost::shared_ptr<VXHypsometricSetting>& setting)
{
    QZR::QZLayer3DOSGBFile* layer = OSGBLayer();
    // Returning before Keep leaves the held setting as it was when either the setting or the layer
    // is missing.
    if (!setting || !layer)
        return;
    layer->SetHypsometricSetting(VXHypsometricSetting::Keep(m_hypsometricSetting, setting));
}

boost::shared_ptr<VXGeoStyle3D> VXLayer3DOSGBFile::GetStyle() const
{
    return m_style;
}

void VXLayer3DOSGBFile::SetStyle(const boost::shared_ptr<VXGeoStyle3D>& style)
{
    if (style && style->GetQZStyle())
        m_style = style;
}

void VXLayer3DOSGBFile::SetObjectsVisible(const std::vector<int>& ids, bool visible)
{
    // The identifiers become a set, so duplicates collapse: {3, 3, 5} sends {3, 5}. The flag goes
    // as 1 or 0.
    if (QZR::QZLayer3DOSGBFile* layer = OSGBLayer())
        layer->SetObjectsVisible(std::set<int>(ids.begin(), ids.end()), visible ? 1 : 0);
}
