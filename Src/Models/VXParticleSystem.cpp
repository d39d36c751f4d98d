/*
 * Exposes one engine particle system's settings to script as named properties, and reaches the
 * engine object only while it still exists. The constructor registers each property. Most
 * properties pair an engine getter and setter through the Read and Write templates, sometimes with
 * a conversion between engine values and script values. SetQZParticleSystem binds the object and
 * records its serial. Every later access goes through System, which gives null and logs once the
 * object is gone.
 */
#include "Models/VXParticleSystem.h"

#include "Conversions.h"
#include "Geometry/VXPoint3D.h"

#include <KoBase3D/QZVector4d.h>
#include <KoParticleSystem/QZParticleSystem.h>
#include <KoToolkit/QZColorValue3D.h>
#include <KoToolkit/QZLogFile.h>
#include <boost/make_shared.hpp>

namespace
{
// Narrows the engine's four double channels to floats and packs them into the integer form that
// script sees.
int32_t packColor(const QZR::QZVector4d& color)
{
    const QZR::QZColorValue3D value(static_cast<float>(color.x),
                                    static_cast<float>(color.y),
                                    static_cast<float>(color.z),
                                    static_cast<float>(color.w));
    return ColorToPacked(value);
}

// Inverse of packColor, widening the unpacked float channels back to the engine's four-component
// vector.
QZR::QZVector4d unpackColor(ScriptColor packed)
{
    const QZR::QZColorValue3D value = PackedToColor(packed);
    return QZR::QZVector4d(value.GetRed(), value.GetGreen(), value.GetBlue(), value.GetAlpha());
}
} // namespace

VXParticleSystem::VXParticleSystem()
{
    using S = VXParticleSystem;
    using E = QZR::QZParticleSystem;
    registerClassMembers<S>(
        [](auto& r)
        {
            r.GetSet("LocalCenterPos", &S::GetLocalCenterPos, &S::SetLocalCenterPos);
            r.GetSet(
                "ParticleWidth", &S::Read<&E::GetParticleWidth>, &S::Write<&E::SetParticleWidth>);
            r.GetSet("ParticleHeight",
                     &S::Read<&E::GetParticleHeight>,
                     &S::Write<&E::SetParticleHeight>);
            // Life of a particle in milliseconds.
            r.GetSet("ParticleLifeTime", &S::Read<&E::GetLifeTime>, &S::Write<&E::SetLifeTime>);
            r.GetSet("ParticleCountPerSecond",
                     &S::Read<&E::GetCountPerSecond>,
                     &S::Write<&E::SetCountPerSecond>);
            // Colours cross to script as packed integers: reads pack the engine value and writes
            // unpack the script value.
            r.GetSet("ColorRangeStart",
                     &S::Read<&E::GetColorRangeStart, &packColor>,
                     &S::Write<&E::SetColorRangeStart, &unpackColor>);
            r.GetSet("ColorRangeEnd",
                     &S::Read<&E::GetColorRangeEnd, &packColor>,
                     &S::Write<&E::SetColorRangeEnd, &unpackColor>);
            // Paths are converted between the engine's Unicode strings and script std::string on
            // every access.
            r.GetSet("TexturePath",
                     &S::Read<&E::GetTexturePath, &UnicodeToStdString>,
                     &S::Write<&E::SetTexturePath, &StdStringToUnicode>);
            r.GetSet("ColorRangeImagePath",
                     &S::Read<&E::GetColorImagePath, &UnicodeToStdString>,
                     &S::Write<&E::SetColorImagePath, &StdStringToUnicode>);
        });
}

VXParticleSystem::~VXParticleSystem() = default;

// The serial is read now, while the system exists, and is 0 for null. GetQZParticleSystem later
// passes the object and this serial to IsAlive.
void VXParticleSystem::SetQZParticleSystem(QZR::QZParticleSystem* system)
{
    m_system = system;
    m_object = system;
    m_serial = system ? system->GetObjectSerial() : 0;
}

QZR::QZParticleSystem* VXParticleSystem::GetQZParticleSystem() const
{
    // m_system is tested first, so an unbound view returns null without asking IsAlive.
    return m_system && QZR::QZObject::IsAlive(m_object, m_serial) ? m_system : nullptr;
}

QZR::QZParticleSystem* VXParticleSystem::System() const
{
    QZR::QZParticleSystem* system = GetQZParticleSystem();
    if (!system)
        QZ_LOG(300,
               PLTX::PltxUnicodeString("ParticleSystem: the particle system no longer exists"));
    return system;
}

boost::shared_ptr<VXPoint3D> VXParticleSystem::GetLocalCenterPos() const
{
    // System already logs a missing engine object, so this only returns an empty pointer.
    const QZR::QZParticleSystem* system = System();
    if (!system)
        return {};
    const QZR::QZVector3d& center = system->GetLocalCenterPos();
    // Each read builds a new point from the centre's copied coordinates, so editing it changes
    // nothing until it is set back.
    return boost::make_shared<VXPoint3D>(PLTX::PltxPoint3D(center.x, center.y, center.z));
}

void VXParticleSystem::SetLocalCenterPos(const boost::shared_ptr<VXPoint3D>& center)
{
    // A null argument short-circuits before System is called, so it leaves no log record.
    QZR::QZParticleSystem* system = center ? System() : nullptr;
    if (!system)
        return;
    const PLTX::PltxPoint3D& point = center->GetValue();
    system->SetLocalCenterPos(QZR::QZVector3d(point.x, point.y, point.z));
}
