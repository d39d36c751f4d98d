#pragma once

#include <KoBase/PltxTime.h>
#include <KoRender/QZRenderObject.h>
#include <cstdint>

namespace QZR
{
/// The engine's time-zone record: the zone's bias, the opposite of its offset from UTC.
struct _TimeZoneInfo
{
    int32_t nBias = 0;
};

/// The sun light of a scene: its date and time, its time zone and the on-screen time slider.
/// The scene makes it and deletes it with itself; visible when made.
class QZSunLight : public QZRenderObject, public QZInstanceCounter<QZSunLight>
{
public:
    QZSunLight();
    ~QZSunLight() override;

    /// The date and time the sun stands at (0 when made).
    PLTX::PltxTime GetDateTime() const { return m_dateTime; }
    /// Moves the sun to the date and time.
    void UpdateDateTime(PLTX::PltxTime dateTime);

    /// The time zone the date and time are read in (bias 0 when made).
    _TimeZoneInfo GetCurrentTimeZone() const { return m_timeZone; }
    void SetCurrentTimeZone(_TimeZoneInfo timeZone);

    /// True while the time slider is shown (hidden when made).
    bool GetTimeSliderVisible() const { return m_timeSliderVisible; }
    void SetTimeSliderVisible(bool visible);
    /// Moves the sun to the time of day the slider shows: from 0, the start of the current day,
    /// to 1, its end; the day is kept. Positions outside 0 to 1 are taken as the nearer end; a
    /// position that is not a number changes nothing.
    void UpdateTimeBySlider(double position);

private:
    PLTX::PltxTime m_dateTime;
    _TimeZoneInfo m_timeZone;
    bool m_timeSliderVisible = false;
};

} // namespace QZR
