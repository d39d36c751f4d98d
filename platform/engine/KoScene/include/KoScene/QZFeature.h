#pragma once

#include <KoBase/QZObject.h>

namespace QZR
{
class QZGeometry;

/// The feature behind a tracking-layer item: one geometry and whether the feature deletes it.
/// A new feature owns its geometry.
class QZFeature : public QZObject, public QZInstanceCounter<QZFeature>
{
public:
    /// A feature over the geometry (null allowed), owning it.
    explicit QZFeature(QZGeometry* geometry);
    /// Deletes the geometry while the feature owns it.
    ~QZFeature() override;
    QZFeature(const QZFeature&) = delete;
    QZFeature& operator=(const QZFeature&) = delete;

    /// The geometry; null for none.
    QZGeometry* GetGeometry() const { return m_geometry; }
    /// Holds the geometry from now on; the previous one is deleted while the feature owns it.
    void SetGeometry(QZGeometry* geometry);
    /// The geometry-ownership switch: true while the feature deletes its geometry.
    virtual void SetAutoReleaseGeometry(bool owns) { m_ownsGeometry = owns; }
    bool GetAutoReleaseGeometry() const { return m_ownsGeometry; }

private:
    QZGeometry* m_geometry;
    bool m_ownsGeometry = true;
};

} // namespace QZR
