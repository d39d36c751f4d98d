#pragma once

#include <KoBase/QZObject.h>
#include <memory>

namespace QZR
{
class QZGeoModel;
class QZGeometry;
class QZSkyline;

/// A limit body of a skyline: a 3D region and the model the skyline builds from it. Made with
/// its skyline, which holds it from then on and deletes it; it owns its region and its model.
class QZLimitBody : public QZObject, public QZInstanceCounter<QZLimitBody>
{
public:
    /// A body without a region, attached to the skyline (which must not be null).
    explicit QZLimitBody(QZSkyline* skyline);
    ~QZLimitBody() override;
    QZLimitBody(const QZLimitBody&) = delete;
    QZLimitBody& operator=(const QZLimitBody&) = delete;

    /// The region; null until one is set.
    QZGeometry* GetGeoRegion() const { return m_region.get(); }
    /// Takes the region over (null leaves none), deleting the old one.
    void SetGeoRegion(QZGeometry* region);
    /// The body's model; never null.
    QZGeoModel* GetModel() const { return m_model.get(); }

private:
    std::unique_ptr<QZGeometry> m_region;
    std::unique_ptr<QZGeoModel> m_model;
};

} // namespace QZR
