#pragma once

#include <KoGeometry3D/QZGeometry3D.h>
#include <memory>

namespace QZR
{
class QZParticleEffect;

/// The engine's particle geometry (type 1213): a particle effect placed at one point, its
/// position ((0, 0, 0) when new). It owns its current effect, which it reads from an effect
/// file; its sub-parts are the effect's particle systems. It is valid while the position has
/// no NaN coordinate. A copy copies the effect.
class QZGeoParticle : public QZGeometry3D
{
public:
    static constexpr int kType = 1213;

    QZGeoParticle();
    QZGeoParticle(const QZGeoParticle& other);
    QZGeoParticle& operator=(const QZGeoParticle& other);
    ~QZGeoParticle() override;

    int GetType() const override { return kType; }
    QZGeometry* Clone() const override { return new QZGeoParticle(*this); }
    bool IsValid() const override;
    /// Drops the effect and makes the position NaN.
    void Clear() override;
    void ForEachPoint3D(const std::function<void(const PLTX::PltxPoint3D&)>& visit) const override;
    void
    MapPoints3D(const std::function<PLTX::PltxPoint3D(const PLTX::PltxPoint3D&)>& map) override;

    /// The current effect; null when there is none.
    QZParticleEffect* GetParticleEffect() const { return m_effect.get(); }
    /// The current effect's type; 0 without one.
    int GetCurrentParticleEffectType() const;
    /// The file the current effect was read from; empty without one.
    const PLTX::PltxUnicodeString& GetCurrentParticleEffectResFileName() const { return m_file; }
    /// Reads the effect file and makes it the current effect, deleting the previous one with
    /// its particle systems; false, with a log record and the previous effect kept, when the
    /// file cannot be read or is malformed.
    bool SetCurrentParticleEffectResFileName(const PLTX::PltxUnicodeString& path);
    /// The number of particle systems of the current effect; 0 without one.
    int GetSubCount() const;
    /// Places the effect on the geometry: at its position for a 3D geometry, at its inner point
    /// at height 0 for another; false (nothing changes) for null or an invalid geometry.
    bool MakeWithGeometry(const QZGeometry* geometry);

private:
    PLTX::PltxPoint3D m_position;
    std::unique_ptr<QZParticleEffect> m_effect;
    PLTX::PltxUnicodeString m_file;
};

} // namespace QZR
