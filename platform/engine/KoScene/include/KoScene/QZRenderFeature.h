#pragma once

#include <KoGeometry/QZFeature.h>
#include <KoScene/QZRenderObject3D.h>
#include <memory>

namespace QZR
{
/// A drawn feature: an identifier, the geometry it owns and its attribute record. A layer's
/// objects are render features themselves (kinds 5 to 9, 12 and 16); a KML feature holds one.
class QZRenderFeature : public QZRenderObject3D, public QZInstanceCounter<QZRenderFeature>
{
public:
    /// A render feature of the kind (5 when not given) with identifier 0 and no geometry.
    explicit QZRenderFeature(int kind = 5);
    ~QZRenderFeature() override;
    QZRenderFeature(const QZRenderFeature&) = delete;
    QZRenderFeature& operator=(const QZRenderFeature&) = delete;

    int GetKind() const override { return m_kind; }
    int GetID() const { return m_id; }
    void SetID(int id) { m_id = id; }
    /// The geometry; null when there is none.
    QZGeometry* GetGeometry() const { return m_geometry.get(); }
    /// Holds a copy of the geometry from now on (null: none), deleting the one held; true.
    bool SetGeometry(const QZGeometry* geometry) override;
    /// Holds the geometry itself from now on, deleting it with itself (null: none).
    void TakeGeometry(QZGeometry* geometry);
    /// The feature itself.
    QZRenderFeature* GetRenderFeature() override { return this; }
    /// The attribute record that refers to the geometry.
    QZFeature* GetFeature() { return &m_feature; }

private:
    int m_kind;
    int m_id = 0;
    std::unique_ptr<QZGeometry> m_geometry;
    QZFeature m_feature;
};

} // namespace QZR
