#pragma once

#include <KoScene/QZRenderFeature.h>
#include <KoScene/QZRenderObject3D.h>
#include <memory>
#include <optional>
#include <utility>

namespace QZR
{
/// One feature of a KML document (a placemark): name, description, camera, and the render
/// feature that holds its identifier and geometry, which a new feature gets when it is first
/// given a geometry.
class QZKmlFeature3D : public QZRenderObject3D, public QZInstanceCounter<QZKmlFeature3D>
{
public:
    /// Render-object kind of a feature.
    static constexpr int kKind = 2;

    QZKmlFeature3D();
    ~QZKmlFeature3D() override;
    QZKmlFeature3D(const QZKmlFeature3D&) = delete;
    QZKmlFeature3D& operator=(const QZKmlFeature3D&) = delete;

    int GetKind() const override { return kKind; }
    /// KML feature type: 1 for a placemark.
    int GetFeatureType() const { return m_featureType; }
    void SetFeatureType(int type) { m_featureType = type; }

    /// The render feature's identifier; -1 without a render feature.
    int GetID() const;
    /// Gives the feature a render feature holding a copy of the geometry (made when it has none
    /// yet; the geometry it held before is deleted); false for null.
    bool SetGeometry(const QZGeometry* geometry) override;
    /// Gives the feature a render feature without geometry when it has none; the render feature.
    QZRenderFeature* MakeRenderFeature();
    QZRenderFeature* GetRenderFeature() override
    {
        return m_renderFeature ? &*m_renderFeature : nullptr;
    }
    const QZCameraState* GetCamera() const override { return m_camera.get(); }
    void SetCamera(const QZCameraState* camera) override;
    PLTX::PltxUnicodeString GetDescription() const override { return m_description; }
    void SetDescription(PLTX::PltxUnicodeString text) override { m_description = std::move(text); }
    void SetContainer(QZKmlContainer3D* container) override { m_container = container; }
    /// The folder that holds the feature; null when none told it.
    QZKmlContainer3D* GetContainer() const { return m_container; }

private:
    int m_featureType = 1;
    PLTX::PltxUnicodeString m_description;
    std::unique_ptr<QZCameraState> m_camera;
    // Held in place: one allocation less for each of a document's many placemarks.
    std::optional<QZRenderFeature> m_renderFeature;
    QZKmlContainer3D* m_container = nullptr;
};

} // namespace QZR
