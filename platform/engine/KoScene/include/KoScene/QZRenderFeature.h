#pragma once

#include <KoBase/PltxUnicodeString.h>
#include <KoRender/QZRenderObject.h>
#include <memory>
#include <vector>

namespace QZR
{
class QZFeature;
class QZGeometry;
class QZGeometry3D;
class QZStyle;

/// One item of a tracking or screen layer: a render object drawing the geometry of its feature,
/// named by its tag. The layer owns its items; the item owns its feature.
class QZRenderFeature : public QZRenderObject, public QZInstanceCounter<QZRenderFeature>
{
public:
    /// An item over a new feature holding the geometry.
    explicit QZRenderFeature(QZGeometry* geometry);
    ~QZRenderFeature() override;

    /// An item of the class that draws the geometry's innermost shape: a render line for lines
    /// (types 3 and 103), a render region for regions (5 and 105), a plain item otherwise.
    static std::unique_ptr<QZRenderFeature> Create(QZGeometry* geometry);

    QZFeature* GetFeature() const { return m_feature.get(); }
    /// The feature's geometry; null for none.
    QZGeometry* GetGeometry() const;
    /// The innermost 3D geometry, following placemarks; null when it is not 3D or missing.
    QZGeometry3D* GetInestGeometry3D() const;
    /// The style of the innermost 3D geometry; null without one.
    QZStyle* GetGeoStyle3D() const;

private:
    std::unique_ptr<QZFeature> m_feature;
};

/// An item drawing a line, which a line symbol may give a ribbon trail and images.
class QZRenderLine3D : public QZRenderFeature
{
public:
    using QZRenderFeature::QZRenderFeature;

    /// The trail drawn along the line ("" for none).
    const PLTX::PltxUnicodeString& GetRibbonTrail() const { return m_trail; }
    void SetRibbonTrail(const PLTX::PltxUnicodeString& trail) { m_trail = trail; }
    /// Names of the images the line's symbol draws with.
    const std::vector<PLTX::PltxUnicodeString>& GetSymImageData() const { return m_images; }
    void SetSymImageData(const std::vector<PLTX::PltxUnicodeString>& images) { m_images = images; }

private:
    PLTX::PltxUnicodeString m_trail;
    std::vector<PLTX::PltxUnicodeString> m_images;
};

/// An item drawing a region, which a fill symbol may give images and a water effect.
class QZRenderRegion3D : public QZRenderFeature
{
public:
    using QZRenderFeature::QZRenderFeature;

    /// Names of the images the region's fill symbol draws with.
    const std::vector<PLTX::PltxUnicodeString>& GetFillSymImageData() const { return m_images; }
    void SetFillSymImageData(const std::vector<PLTX::PltxUnicodeString>& images)
    {
        m_images = images;
    }
    /// True while the region is drawn as water; false when made.
    bool GetIsWaterEffect() const { return m_water; }
    void SetIsWaterEffect(bool water) { m_water = water; }

private:
    std::vector<PLTX::PltxUnicodeString> m_images;
    bool m_water = false;
};

} // namespace QZR
