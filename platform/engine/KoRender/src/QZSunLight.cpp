/*
 * Holds the sun light's date and time, time zone and slider visibility as plain settings.
 */
#include <KoRender/QZSunLight.h>
#include <algorithm>
#include <cmath>

namespace QZR
{
QZSunLight::QZSunLight() = default;

QZSunLight::~QZSunLight() = default;

void QZSunLight::UpdateDateTime(PLTX::PltxTime dateTime)
{
    m_dateTime = dateTime;
}

void QZSunLight::SetCurrentTimeZone(_TimeZoneInfo timeZone)
{
    m_timeZone = timeZone;
}

void QZSunLight::SetTimeSliderVisible(bool visible)
{
    m_timeSliderVisible = visible;
}

void QZSunLight::UpdateTimeBySlider(double position)
{
    // std::clamp passes NaN through, so NaN is turned away here.
    if (std::isnan(position))
        return;
    const double day = std::floor(m_dateTime.GetTime());
    // Keeps the whole day and puts the slider position in as the fraction: time 4.75 and position
    // 0.5 give 4.5.
    m_dateTime.SetTime(day + std::clamp(position, 0.0, 1.0));
}

} // namespace QZR
