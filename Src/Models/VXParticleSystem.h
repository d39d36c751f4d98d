#pragma once

#include "Base/EngineRows.h"
#include "Conversions.h"

#include <boost/shared_ptr.hpp>
#include <cstdint>
#include <firebreath/JSAPIAuto.h>
#include <string>

namespace QZR
{
class QZObject;
class QZParticleSystem;
} // namespace QZR
class VXPoint3D;

/// A view of one particle system of a particle effect, which the effect owns; it never deletes
/// it. Once the system is gone (a new effect, "SetEmpty" or the end of the particle geometry)
/// every read gives its failure value (0, "", null) and every write does nothing, with a log
/// record.
class VXParticleSystem : public FB::JSAPIAuto,
                         public EngineRows<VXParticleSystem, QZR::QZParticleSystem>
{
public:
    VXParticleSystem();
    ~VXParticleSystem() override;

    /// A new point holding where the particles start, relative to the effect; null once the
    /// system is gone.
    boost::shared_ptr<VXPoint3D> GetLocalCenterPos() const;
    /// Sets the start point from the point's x, y and z; null changes nothing.
    void SetLocalCenterPos(const boost::shared_ptr<VXPoint3D>& center);
    /// "ParticleWidth": the width of one particle, in coordinate units (see Units).
    /// "ParticleHeight": the height of one particle, in coordinate units (see Units).

    /// "ParticleCountPerSecond": how many particles are emitted per second.

    /// "ColorRangeStart": The packed colour of a new particle.
    /// "ColorRangeEnd": The packed colour of a dying particle.
    /// "TexturePath": the picture each particle is drawn with.
    /// "ColorRangeImagePath": the picture whose colours a particle runs through over its life.

    /// Points the view at the engine system (null for none), which must exist now.
    void SetQZParticleSystem(QZR::QZParticleSystem* system);
    /// The engine system; null when there is none or it no longer exists.
    QZR::QZParticleSystem* GetQZParticleSystem() const;

    /// "ParticleLifeTime": life of a particle, in milliseconds.

private:
    // The engine system while it lives, logging once it is gone.
    QZR::QZParticleSystem* System() const;

    QZR::QZParticleSystem* m_system = nullptr;
    const QZR::QZObject* m_object = nullptr;
    uint64_t m_serial = 0;

    friend class EngineRows<VXParticleSystem, QZR::QZParticleSystem>;
    QZR::QZParticleSystem* GetEngine() const { return System(); }
};
