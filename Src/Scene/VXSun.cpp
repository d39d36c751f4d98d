/*
 * Exposes the scene's sun light to the page, looking the light up through the scene link on each
 * call, so a detached scene or a scene without a sun makes reads give zero or false and writes do
 * nothing. Date and time pass through as the engine's time number. The engine stores the UTC
 * offset as its negation, so both offset accessors flip the sign.
 */
#include "Scene/VXSun.h"

#include <KoRender/QZSunLight.h>
#include <KoScene/QZScene3D.h>
#include <KoToolkit/QZLogFile.h>
#include <limits>

VXSun::VXSun(const SceneLink& scene) : m_scene(scene)
{
    using S = VXSun;
    using E = QZR::QZSunLight;
    registerClassMembers<S>(
        [](auto& r)
        {
            r.GetSet("IsVisible", &S::Read<&E::IsVisible>, &S::Write<&E::SetVisible>);
            r.GetSet("DateTime", &S::GetDateTime, &S::SetDateTime);
            r.GetSet("BaseUtcOffset", &S::GetBaseUtcOffset, &S::SetBaseUtcOffset);
            // "TimeSliderVisible".
            r.GetSet("TimeSliderVisible",
                     &S::Read<&E::GetTimeSliderVisible>,
                     &S::Write<&E::SetTimeSliderVisible>);
            // "UpdateTimeBySlider": moves the sun to the slider position, passed unchanged.
            r.Method("UpdateTimeBySlider", &S::Write<&E::UpdateTimeBySlider>);
        });
}

VXSun::~VXSun() = default;

QZR::QZSunLight* VXSun::GetQZSunLight() const
{
    QZR::QZScene3D* scene = m_scene.GetQZScene3D();
    return scene ? scene->GetSunLight() : nullptr;
}

double VXSun::GetDateTime() const
{
    const QZR::QZSunLight* sun = GetQZSunLight();
    return sun ? sun->GetDateTime().GetTime() : 0.0;
}

void VXSun::SetDateTime(double dateTime)
{
    if (QZR::QZSunLight* sun = GetQZSunLight())
        sun->UpdateDateTime(PLTX::PltxTime(dateTime));
}

int VXSun::GetBaseUtcOffset() const
{
    const QZR::QZSunLight* sun = GetQZSunLight();
    if (!sun)
        return 0;
    // The engine keeps the bias, the negation of the offset, so a bias of -60 reads as 60.
    // Negating the lowest int32 would overflow, so that bias reads as the highest int32 instead.
    const int32_t bias = sun->GetCurrentTimeZone().nBias;
    return bias == std::numeric_limits<int32_t>::min() ? std::numeric_limits<int32_t>::max()
                                                       : -bias;
}

void VXSun::SetBaseUtcOffset(int offset)
{
    QZR::QZSunLight* sun = GetQZSunLight();
    if (!sun)
        return;
    if (offset == std::numeric_limits<int>::min())
    {
        QZ_LOG(400, PLTX::PltxUnicodeString("BaseUtcOffset: the offset has no opposite"));
        return;
    }
    QZR::_TimeZoneInfo zone;
    zone.nBias = -offset;
    sun->SetCurrentTimeZone(zone);
}
