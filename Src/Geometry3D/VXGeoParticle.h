#pragma once

#include "Base/PageOrigin.h"
#include "Geometry3D/ShapeOf.h"

#include <KoBase/PltxUnicodeString.h>
#include <KoParticleSystem/QZGeoParticle.h>
#include <string>

class VXParticleSystem;

/// A particle effect placed in the scene (type 1213) over an engine QZGeoParticle, which a new
/// wrapper makes and owns. The page names an effect file ("ParticleFilePath") and reaches the
/// effect's particle systems, each through a new view on every call; a view whose system a
/// later effect, "SetEmpty" or the end of the engine geometry removed gives failure values.
class VXGeoParticle : public ShapeOf<QZR::QZGeoParticle>
{
public:
    VXGeoParticle();
    ~VXGeoParticle() override;

    /// The effect file as the page named it; the engine's file name when the effect did not come
    /// from this wrapper; "" without an effect. Set, it names a web address or a file of the
    /// page's own folder of the cache root's "exports/" folder.
    std::string GetParticleFilePath() const;
    /// Reads the effect file (a web address through the download cache, any other text as a
    /// file of the page's own folder of the cache root's "exports/" folder: a plain or relative
    /// name, or a full path there, a regular file of at most 1 MiB) into a new current effect; a
    /// name refused, or a file that cannot be fetched or read, is logged and the previous effect
    /// stays. A view of an engine particle geometry the page did not make through the object
    /// factory (or clone from one) knows no page, and reads web addresses only.
    void SetParticleFilePath(const std::string& path);
    /// A new view of the current effect's particle system at the index; null without an effect
    /// or for an index out of range.
    boost::shared_ptr<VXParticleSystem> GetParticleSystemByIndex(int index) const;
    /// The current effect's number of particle systems; 0 without one.
    int GetParticleSystemCount() const;
    /// Places the effect on the geometry's engine geometry; false for null, a geometry without
    /// an engine geometry, or one the engine cannot place on.
    bool MakeWithGeometry(const boost::shared_ptr<VXGeometry>& geometry);

    /// "IsEmpty": true while the effect has no particle system: a new one reads true until
    /// "ParticleFilePath" reads an effect file that has one.
    bool IsEmpty() const override;
    /// A copy of the effect over the engine's copy, of the same page.
    boost::shared_ptr<VXGeometry> Clone() override;

    /// The origin of the page the effect was made for, from whose folder it reads local effect
    /// files; none until set.
    void SetPageOrigin(const PageOrigin& origin) { m_pageOrigin = origin; }

    /// "ParticleType": the current effect's type; 0 without one.

private:
    // The page's text for the effect file and the local file it became.
    std::string m_filePath;
    PLTX::PltxUnicodeString m_localFile;
    PageOrigin m_pageOrigin;
};
