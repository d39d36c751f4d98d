#pragma once

#include <KoBase/QZObject.h>

namespace QZR
{
/// An animation clip of a model: its length, the part between start and end time that plays,
/// the current time position (all in seconds) and switches for playing and for advancing with
/// the frames.
class QZAnimation : public QZObject, public QZInstanceCounter<QZAnimation>
{
public:
    QZAnimation() = default;
    QZAnimation(const QZAnimation& other) = default;
    QZAnimation& operator=(const QZAnimation& other) = default;
    ~QZAnimation() override = default;

    double GetLength() const { return m_length; }
    void SetLength(double seconds) { m_length = seconds; }
    double GetTimePosition() const { return m_timePosition; }
    void SetTimePosition(double seconds) { m_timePosition = seconds; }
    double GetStartTime() const { return m_startTime; }
    void SetStartTime(double seconds) { m_startTime = seconds; }
    double GetEndTime() const { return m_endTime; }
    void SetEndTime(double seconds) { m_endTime = seconds; }
    bool GetEnabled() const { return m_enabled; }
    void SetEnabled(bool enabled) { m_enabled = enabled; }
    bool IsAutoUpdated() const { return m_autoUpdated; }
    void SetAutoUpdated(bool autoUpdated) { m_autoUpdated = autoUpdated; }

private:
    double m_length = 0;
    double m_timePosition = 0;
    double m_startTime = 0;
    double m_endTime = 0;
    bool m_enabled = false;
    bool m_autoUpdated = false;
};

} // namespace QZR
