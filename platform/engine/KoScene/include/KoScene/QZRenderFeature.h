#pragma once

#include <KoBase/PltxUnicodeString.h>
#include <KoGeometry/QZFeature.h>
#include <KoScene/QZRenderObject3D.h>
#include <memory>
#include <vector>

namespace QZR
{
class QZGeometry;
class QZGeometry3D;
class QZStyle;

/// A drawn feature: a kind, an identifier and the feature record holding its geometry. A layer's
/// objects are render features themselves (kinds 5 to 9, 12 and 16), a KML feature holds one,
/// and the items of tracking and screen layers are render features named by their tag.
class QZRenderFeature : public QZRenderObject3D, public QZInstanceCounter<QZRenderFeature>
{
public:
    /// A render feature of the kind (5 when not given) with identifier 0 and no geometry.
    explicit QZRenderFeature(int kind = 5);
    /// A render feature of kind 5 over a new feature record owning the geometry (null allowed).
    explicit QZRenderFeature(QZGeometry* geometry);
    ~QZRenderFeature() override;
    QZRenderFeature(const QZRenderFeature&) = delete;
    QZRenderFeature& operator=(const QZRenderFeature&) = delete;

    /// An item of the class that draws the geometry's innermost shape: a render line for lines
    /// (types 3 and 103), a render region for regions (5 and 105), a plain item otherwise.
    static std::unique_ptr<QZRenderFeature> Create(QZGeometry* geometry);

    int GetKind() const override { return m_kind; }
    int GetID() const { return m_id; }
    void SetID(int id) { m_id = id; }
    /// The feature record holding the geometry; never null.
    QZFeature* GetFeature() const { return &m_feature; }
    /// The feature's geometry; null for none.
    QZGeometry* GetGeometry() const;
    /// Holds a copy of the geometry from now on (null: none), owning it; true.
    bool SetGeometry(const QZGeometry* geometry) override;
    /// Holds the geometry itself from now on, deleting it with itself (null: none); the one held
    /// before is deleted while the feature record owns it.
    void TakeGeometry(QZGeometry* geometry);
    /// The feature itself.
    QZRenderFeature* GetRenderFeature() override { return this; }
    /// The innermost 3D geometry, following placemarks; null when it is not 3D or missing.
    QZGeometry3D* GetInestGeometry3D() const;
    /// The style of the innermost 3D geometry; null without one.
    QZStyle* GetGeoStyle3D() const;

private:
    int m_kind;
    int m_id = 0;
    // Held in place: one allocation less for each of a layer's many features.
    mutable QZFeature m_feature;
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
