#pragma once

#include <KoBase/PltxArray.h>
#include <KoBase/QZObject.h>
#include <KoBase3D/QZAnimationKey.h>
#include <KoBase3D/QZVector3d.h>
#include <cstdint>

namespace QZR
{
/// A node moved along a track of key positions: the track is walked evenly from the first key
/// (time 0) to the last (time `GetLength`, seconds), once or in a loop, while enabled.
///
/// Every change of the time position made by the frames (`AdvanceAll`), and every
/// `SetTimePosition` asked to notify, calls the time-position callback with its user value on
/// the calling thread. A new node animation is disabled, loops, and is 10 seconds long.
class QZNodeAnimationInfo : public QZObject, public QZInstanceCounter<QZNodeAnimationInfo>
{
public:
    /// Told of a new time position; `user` is the value given with the callback.
    using TimePositionChangedFunc = void (*)(uint64_t user);

    QZNodeAnimationInfo();
    /// A copy of the track and state, without the callback.
    QZNodeAnimationInfo(const QZNodeAnimationInfo& other);
    QZNodeAnimationInfo& operator=(const QZNodeAnimationInfo&) = delete;
    ~QZNodeAnimationInfo() override;

    double GetLength() const { return m_length; }
    /// Negative lengths are taken as 0.
    void SetLength(double seconds) { m_length = seconds < 0 ? 0 : seconds; }
    bool GetEnabled() const { return m_enabled; }
    void SetEnabled(bool enabled) { m_enabled = enabled; }
    bool GetLoop() const { return m_loop; }
    void SetLoop(bool loop) { m_loop = loop; }
    double GetTimePosition() const { return m_timePosition; }
    /// Moves to the time position (clamped to 0 to the length); with `notify` the callback is
    /// told.
    void SetTimePosition(double seconds, bool notify);

    /// Replaces the track's keys.
    void SetKeys(const PLTX::PltxArray<QZAnimationKey>& keys) { m_keys = keys; }
    const PLTX::PltxArray<QZAnimationKey>& GetKeys() const { return m_keys; }

    /// The node's state at the time position: its position, its direction (degrees clockwise
    /// from the +y axis) and its pitch (degrees above the plane) along the current part of the
    /// track; (0, 0, 0), 0 and 0 without keys.
    void CalAnimState(QZVector3d& position, double& direction, double& pitch) const;

    /// Installs the callback (null removes it) with its user value.
    void SetTimePostionChangedFunc(TimePositionChangedFunc func, uint64_t user);
    /// The user value of the installed callback; 0 without one.
    uint64_t GetTimePositionChangedUser() const { return m_func ? m_user : 0; }

    /// Moves every enabled node animation of the process on by `seconds`; one played once
    /// stops (is disabled) at its end. Called on the thread that renders.
    static void AdvanceAll(double seconds);

private:
    void Advance(double seconds);
    void Notify() const;

    PLTX::PltxArray<QZAnimationKey> m_keys;
    double m_length = 10;
    double m_timePosition = 0;
    bool m_enabled = false;
    bool m_loop = true;
    TimePositionChangedFunc m_func = nullptr;
    uint64_t m_user = 0;
};

} // namespace QZR
