#pragma once

#include <KoBase/PltxUnicodeString.h>
#include <KoBase/QZObject.h>
#include <KoBase3D/QZVector3d.h>
#include <KoBase3D/QZVector4d.h>

namespace QZR
{
/// One particle system of an effect: where its particles start, their size, life and rate,
/// the colour range they pass through (red, green, blue, alpha from 0 to 1 in x, y, z, w) and
/// the pictures they are drawn with. Every value is kept as given.
class QZParticleSystem : public QZObject, public QZInstanceCounter<QZParticleSystem>
{
public:
    QZParticleSystem() = default;
    QZParticleSystem(const QZParticleSystem& other) = default;
    QZParticleSystem& operator=(const QZParticleSystem& other) = default;
    ~QZParticleSystem() override = default;

    /// Where the particles start, relative to the effect's position.
    const QZVector3d& GetLocalCenterPos() const { return m_center; }
    void SetLocalCenterPos(const QZVector3d& center) { m_center = center; }
    /// Particle width in scene units; 1 when new.
    float GetParticleWidth() const { return m_width; }
    void SetParticleWidth(float width) { m_width = width; }
    /// Particle height in scene units; 1 when new.
    float GetParticleHeight() const { return m_height; }
    void SetParticleHeight(float height) { m_height = height; }
    /// Life of one particle in milliseconds; 1000 when new.
    int GetLifeTime() const { return m_lifeTime; }
    void SetLifeTime(int milliseconds) { m_lifeTime = milliseconds; }
    /// Particles emitted per second; 10 when new.
    int GetCountPerSecond() const { return m_countPerSecond; }
    void SetCountPerSecond(int count) { m_countPerSecond = count; }
    /// The colour a particle is born with; opaque white when new.
    const QZVector4d& GetColorRangeStart() const { return m_colorStart; }
    void SetColorRangeStart(const QZVector4d& color) { m_colorStart = color; }
    /// The colour a particle dies with; opaque white when new.
    const QZVector4d& GetColorRangeEnd() const { return m_colorEnd; }
    void SetColorRangeEnd(const QZVector4d& color) { m_colorEnd = color; }
    /// The picture each particle is drawn with; empty for none.
    const PLTX::PltxUnicodeString& GetTexturePath() const { return m_texturePath; }
    void SetTexturePath(const PLTX::PltxUnicodeString& path) { m_texturePath = path; }
    /// A picture whose row of colours the particles pass through in place of the colour range;
    /// empty for none.
    const PLTX::PltxUnicodeString& GetColorImagePath() const { return m_colorImagePath; }
    void SetColorImagePath(const PLTX::PltxUnicodeString& path) { m_colorImagePath = path; }

private:
    QZVector3d m_center;
    float m_width = 1;
    float m_height = 1;
    int m_lifeTime = 1000;
    int m_countPerSecond = 10;
    QZVector4d m_colorStart{1, 1, 1, 1};
    QZVector4d m_colorEnd{1, 1, 1, 1};
    PLTX::PltxUnicodeString m_texturePath;
    PLTX::PltxUnicodeString m_colorImagePath;
};

} // namespace QZR
