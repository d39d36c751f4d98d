/*
 * Holds a particle placed at one 3D point, together with a particle effect it owns and the path
 * that effect was read from. Copies clone the effect so no two particles share one. Clear sets
 * every coordinate to NaN, which IsValid then reports as invalid. The point-visiting and
 * point-mapping calls see only that one point.
 */
#include <KoGeometry3D/QZGeometry3D.h>
#include <KoParticleSystem/QZGeoParticle.h>
#include <KoParticleSystem/QZParticleEffect.h>
#include <cmath>
#include <limits>

namespace QZR
{
QZGeoParticle::QZGeoParticle() = default;

// The effect is cloned rather than shared; a null effect stays null.
QZGeoParticle::QZGeoParticle(const QZGeoParticle& other)
    : QZGeometry3D(other), m_position(other.m_position),
      m_effect(other.m_effect ? std::make_unique<QZParticleEffect>(*other.m_effect) : nullptr),
      m_file(other.m_file)
{
}

QZGeoParticle& QZGeoParticle::operator=(const QZGeoParticle& other)
{
    if (this != &other)
    {
        QZGeometry3D::operator=(other);
        m_position = other.m_position;
        m_effect = other.m_effect ? std::make_unique<QZParticleEffect>(*other.m_effect) : nullptr;
        m_file = other.m_file;
    }
    return *this;
}

QZGeoParticle::~QZGeoParticle() = default;

bool QZGeoParticle::IsValid() const
{
    return std::isfinite(m_position.x) && std::isfinite(m_position.y) &&
           std::isfinite(m_position.z);
}

void QZGeoParticle::Clear()
{
    // NaN in every coordinate keeps IsValid false until a position is set again, for example by
    // MakeWithGeometry.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    m_position = PLTX::PltxPoint3D(nan, nan, nan);
    m_effect.reset();
    m_file = PLTX::PltxUnicodeString();
    SetBoundsDirty(true);
}

void QZGeoParticle::ForEachPoint3D(const std::function<void(const PLTX::PltxPoint3D&)>& visit) const
{
    visit(m_position);
}

void QZGeoParticle::MapPoints3D(
    const std::function<PLTX::PltxPoint3D(const PLTX::PltxPoint3D&)>& map)
{
    m_position = map(m_position);
}

int QZGeoParticle::GetCurrentParticleEffectType() const
{
    // Gives 0 while no effect is loaded.
    return m_effect ? m_effect->GetType() : 0;
}

bool QZGeoParticle::SetCurrentParticleEffectResFileName(const PLTX::PltxUnicodeString& path)
{
    // The effect is read before anything changes, so on failure the previous effect and path stay
    // as they were.
    std::unique_ptr<QZParticleEffect> effect(QZParticleEffect::ReadFile(path));
    if (!effect)
        return false;
    m_effect = std::move(effect);
    m_file = path;
    return true;
}

int QZGeoParticle::GetSubCount() const
{
    return m_effect ? m_effect->GetParticleSystemSize() : 0;
}

bool QZGeoParticle::MakeWithGeometry(const QZGeometry* geometry)
{
    if (!geometry || !geometry->IsValid())
        return false;
    PLTX::PltxPoint3D position;
    // A 3D geometry gives its own position; any other gives its 2D inner point at height 0, so an
    // inner point (3, 4) becomes (3, 4, 0).
    if (const auto* shape = dynamic_cast<const QZGeometry3D*>(geometry))
        position = shape->GetPosition();
    else
    {
        const PLTX::PltxPoint2D inner = geometry->GetInnerPoint();
        position = PLTX::PltxPoint3D(inner.x, inner.y, 0);
    }
    // A non-finite position is refused, so this call never leaves the particle invalid.
    if (!std::isfinite(position.x) || !std::isfinite(position.y) || !std::isfinite(position.z))
        return false;
    m_position = position;
    SetBoundsDirty(true);
    return true;
}

} // namespace QZR
