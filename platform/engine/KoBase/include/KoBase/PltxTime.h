#pragma once

namespace PLTX
{
/// A length of time in days, hours, minutes and seconds.
class PltxTimeSpan
{
public:
    PltxTimeSpan() = default;
    PltxTimeSpan(long days, int hours, int minutes, int seconds)
        : m_seconds(((static_cast<double>(days) * 24 + hours) * 60 + minutes) * 60 + seconds)
    {
    }
    /// Whole minutes, truncated towards zero.
    long GetTotalMinutes() const { return static_cast<long>(m_seconds / 60); }
    double GetTotalSeconds() const { return m_seconds; }

private:
    double m_seconds = 0;
};

/// An engine time: a number of days since 30 December 1899, with the time of day as the
/// fraction. The engine stores the number it is given unchanged.
class PltxTime
{
public:
    PltxTime() = default;
    explicit PltxTime(double time) : m_time(time) {}
    double GetTime() const { return m_time; }
    void SetTime(double time) { m_time = time; }
    PltxTime operator+(const PltxTimeSpan& span) const
    {
        return PltxTime(m_time + span.GetTotalSeconds() / 86400.0);
    }
    friend bool operator==(const PltxTime& a, const PltxTime& b) { return a.m_time == b.m_time; }
    friend bool operator!=(const PltxTime& a, const PltxTime& b) { return !(a == b); }

private:
    double m_time = 0;
};

} // namespace PLTX
