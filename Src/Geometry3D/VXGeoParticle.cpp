/*
 * Wraps an engine QZGeoParticle for the page. The constructor registers the effect type, the
 * effect file path and the particle system calls, then installs a new engine geometry. Setting the
 * path resolves the page's text to a cached file through PageFileToRead. Only when the engine
 * accepts that file are both the text and the local file remembered, so that reading the path can
 * give back the page's own text. Particle systems are reached through the current effect, each in
 * a new wrapper.
 */
#include "Geometry3D/VXGeoParticle.h"

#include "Conversions.h"
#include "Models/VXParticleSystem.h"
#include "Services/DownloadCache.h"

#include <KoParticleSystem/QZGeoParticle.h>
#include <KoParticleSystem/QZParticleEffect.h>
#include <KoToolkit/QZLogFile.h>
#include <boost/make_shared.hpp>

VXGeoParticle::VXGeoParticle()
{
    using S = VXGeoParticle;
    using E = QZR::QZGeoParticle;
    registerClassMembers<S>(
        [](auto& r)
        {
            // The current effect's type; 0 without one.
            r.Get("ParticleType", &S::Read<&E::GetCurrentParticleEffectType>);
            r.GetSet("ParticleFilePath", &S::GetParticleFilePath, &S::SetParticleFilePath);
            r.Method("GetParticleSystemByIndex", &S::GetParticleSystemByIndex);
            r.Method("GetParticleSystemCount", &S::GetParticleSystemCount);
            r.Method("MakeWithGeometry", &S::MakeWithGeometry);
        });
    SetQZGeometry(new QZR::QZGeoParticle());
}

VXGeoParticle::~VXGeoParticle() = default;

std::string VXGeoParticle::GetParticleFilePath() const
{
    const QZR::QZGeoParticle* particle = GetEngine();
    if (!particle)
        return std::string();
    const PLTX::PltxUnicodeString& file = particle->GetCurrentParticleEffectResFileName();
    // The page's text is returned only while the engine still shows the very file this wrapper
    // set. An empty name never matches, so a wrapper with nothing set falls through to the
    // engine's own name.
    if (!file.IsEmpty() && file == m_localFile)
        return m_filePath;
    return UnicodeToStdString(file);
}

void VXGeoParticle::SetParticleFilePath(const std::string& path)
{
    QZR::QZGeoParticle* particle = GetEngine();
    if (!particle)
        return;
    // A local name is one of the page's own files, in its folder of the exports folder.
    const std::optional<CachedFile> local =
        PageFileToRead(m_pageOrigin, "ParticleFilePath", path, QZR::QZParticleEffect::kMaxFileSize);
    if (!local)
        return;
    const PLTX::PltxUnicodeString& file = local->file;
    if (!particle->SetCurrentParticleEffectResFileName(file))
        return; // the engine logged why; the previous effect stays
    // Both are stored only after the engine took the file, so a refused file leaves the getter
    // giving the earlier text.
    m_filePath = path;
    m_localFile = file;
}

boost::shared_ptr<VXParticleSystem> VXGeoParticle::GetParticleSystemByIndex(int index) const
{
    const QZR::QZGeoParticle* particle = GetEngine();
    const QZR::QZParticleEffect* effect = particle ? particle->GetParticleEffect() : nullptr;
    QZR::QZParticleSystem* system = effect ? effect->GetParticleSystem(index) : nullptr;
    if (!system)
        return {};
    auto wrapper = boost::make_shared<VXParticleSystem>();
    wrapper->SetQZParticleSystem(system);
    return wrapper;
}

int VXGeoParticle::GetParticleSystemCount() const
{
    const QZR::QZGeoParticle* particle = GetEngine();
    const QZR::QZParticleEffect* effect = particle ? particle->GetParticleEffect() : nullptr;
    return effect ? effect->GetParticleSystemSize() : 0;
}

bool VXGeoParticle::MakeWithGeometry(const boost::shared_ptr<VXGeometry>& geometry)
{
    QZR::QZGeoParticle* particle = GetEngine();
    if (!particle || !geometry || !geometry->GetQZGeometry())
        return false;
    return particle->MakeWithGeometry(geometry->GetQZGeometry());
}

bool VXGeoParticle::IsEmpty() const
{
    const QZR::QZGeoParticle* particle = GetEngine();
    // Without an engine geometry this reads as empty too.
    return !particle || particle->GetSubCount() < 1;
}

boost::shared_ptr<VXGeometry> VXGeoParticle::Clone()
{
    boost::shared_ptr<VXGeometry> copy = VXGeometry3D::Clone();
    // The page origin is set on the copy so that it reads local effect files from the same page
    // folder; a copy of any other class is returned as it is.
    if (auto particle = boost::dynamic_pointer_cast<VXGeoParticle>(copy))
        particle->SetPageOrigin(m_pageOrigin);
    return copy;
}
