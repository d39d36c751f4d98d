#pragma once

namespace QZR
{
/// The way from one stop of a flight route to the next as the route works it out: its length
/// and heading, how long it takes at the route's speed and how long the turn at its end takes.
struct QZSegmentParam
{
    /// Metres (scene units in a plane).
    double m_dDistance = 0.0;
    /// Degrees clockwise from north.
    double m_dHeading = 0.0;
    /// Seconds.
    double m_dDuration = 0.0;
    double m_dTurnTime = 0.0;
};

} // namespace QZR
