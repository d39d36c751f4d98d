#pragma once

#include <KoBase/PltxPoint3D.h>
#include <KoBase/PltxRect2D.h>
#include <KoScene/QZRenderFeature.h>
#include <KoScene/QZRenderObject3D.h>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace QZR
{
/// One feature of a KML document (a placemark): name, description, camera, and the render
/// feature that holds its identifier and geometry, which a new feature gets when it is first
/// given a geometry. A placemark read from a document keeps its identifier and geometry itself
/// and makes its render feature only when first asked for it, so that a document's many
/// placemarks carry one engine object each until a page looks at one; a point is kept as its
/// position until then.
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
    /// A placemark's geometry as a document gives it: one made (null for none), which the
    /// feature owns from then on, the position of a 3D point, or the positions of a 3D line.
    using PlacemarkGeometry = std::
        variant<std::unique_ptr<QZGeometry>, PLTX::PltxPoint3D, std::vector<PLTX::PltxPoint3D>>;
    /// Gives a feature without a render feature the one a document's placemark has: the
    /// identifier, the geometry, and no update waiting. It is made when first asked for, with
    /// the point or line, which takes the identifier too; until then the feature holds what it
    /// will hold.
    void SetPlacemark(int id, PlacemarkGeometry geometry);
    /// The render feature, made now for a placemark that has not made it yet; null for none.
    QZRenderFeature* GetRenderFeature() override;
    /// The plane bounds of the feature's geometry (degrees in a globe scene), whether or not its
    /// render feature is made yet; empty for a feature without a valid geometry.
    std::optional<PLTX::PltxRect2D> GetGeometryBounds() const;
    const QZCameraState* GetCamera() const override { return m_camera.get(); }
    void SetCamera(const QZCameraState* camera) override;
    PLTX::PltxUnicodeString GetDescription() const override;
    void SetDescription(PLTX::PltxUnicodeString text) override;
    /// Sets the description from well-formed UTF-8, as a document holds it.
    void SetDescriptionUtf8(std::string_view text);
    /// Sets the description to well-formed UTF-8 that stands in `store`, which the feature
    /// shares from then on: a document's descriptions are kept in a few blocks, not one heap
    /// block each.
    void SetDescriptionUtf8(std::shared_ptr<const char[]> store, std::string_view text);
    void SetContainer(QZKmlContainer3D* container) override { m_container = container; }
    /// The folder that holds the feature; null when none told it.
    QZKmlContainer3D* GetContainer() const { return m_container; }

private:
    int m_featureType = 1;
    // The identifier of a placemark's render feature before it is made.
    int m_placemarkId = 0;
    // Kept in UTF-8, as read, in a block it shares (with other features of its document), and
    // converted when asked for: most descriptions are never read.
    std::shared_ptr<const char[]> m_descriptionStore;
    std::string_view m_description;
    std::unique_ptr<QZCameraState> m_camera;
    std::unique_ptr<QZRenderFeature> m_renderFeature;
    // A placemark's geometry before its render feature is made; nothing once made, or when
    // there is none.
    std::variant<std::monostate,
                 std::unique_ptr<QZGeometry>,
                 PLTX::PltxPoint3D,
                 std::vector<PLTX::PltxPoint3D>>
        m_placemark;
    QZKmlContainer3D* m_container = nullptr;
};

} // namespace QZR
