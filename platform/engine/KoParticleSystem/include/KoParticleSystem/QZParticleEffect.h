#pragma once

#include <KoBase/PltxUnicodeString.h>
#include <KoBase/QZObject.h>
#include <memory>
#include <vector>

namespace QZR
{
class QZParticleSystem;

/// A particle effect: its name, its type (a number the renderer reads: 0 none, 1 fire,
/// 2 smoke, 3 water, 4 fountain, other values kept as given) and the particle systems it owns.
///
/// Effects are read from effect files (see `ReadFile` and README.md beside this library). A
/// copy copies every particle system.
class QZParticleEffect : public QZObject, public QZInstanceCounter<QZParticleEffect>
{
public:
    QZParticleEffect();
    QZParticleEffect(const QZParticleEffect& other);
    QZParticleEffect& operator=(const QZParticleEffect& other);
    ~QZParticleEffect() override;

    /// Largest effect file read, in bytes.
    static constexpr long long kMaxFileSize = 1 << 20;
    /// Most particle systems an effect file may hold.
    static constexpr int kMaxSystems = 256;

    /// The effect the file describes, which the caller owns; null (with a log record saying
    /// which line is wrong) when the file cannot be read, is larger than `kMaxFileSize`, is
    /// malformed or ends before its "endeffect" line.
    static QZParticleEffect* ReadFile(const PLTX::PltxUnicodeString& path);
    /// The effect the text describes; null for malformed or cut-off text, `error` then saying
    /// why.
    static QZParticleEffect* ReadText(const std::string& text, std::string& error);

    const PLTX::PltxUnicodeString& GetName() const { return m_name; }
    void SetName(const PLTX::PltxUnicodeString& name) { m_name = name; }
    int GetType() const { return m_type; }
    void SetType(int type) { m_type = type; }

    int GetParticleSystemSize() const { return static_cast<int>(m_systems.size()); }
    /// The particle system at the index; null out of range.
    QZParticleSystem* GetParticleSystem(int index) const;
    /// Takes the particle system over and appends it.
    void AddParticleSystem(QZParticleSystem* system);

private:
    PLTX::PltxUnicodeString m_name;
    int m_type = 0;
    std::vector<std::unique_ptr<QZParticleSystem>> m_systems;
};

} // namespace QZR
