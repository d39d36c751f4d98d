#pragma once

#include "Base/EngineHolder.h"
#include "Base/EngineRows.h"

#include <KoBase3D/QZNodeAnimationInfo.h>
#include <boost/shared_ptr.hpp>
#include <cstdint>
#include <firebreath/JSAPIAuto.h>
#include <optional>

class VXGeometry;
class VXPoint3D;

/// A node moved along a track, over an engine QZNodeAnimationInfo that a model keeps (never
/// owned). Tells the page of each new time position with "onTimePositionChanged" (one number,
/// the time position in seconds), delivered on the browser thread. Without a live node
/// animation (its model's data replaced or cleared) getters give 0, false, "PlayMode" 2 and a
/// default point, and writes do nothing.
///
/// Event "onTimePositionChanged"(time: number): the node moved to a new time position, in
/// seconds; fired on this object.
class VXNodeAnimation : public FB::JSAPIAuto,
                        public EngineRows<VXNodeAnimation, QZR::QZNodeAnimationInfo>
{
public:
    /// A wrapper over `animation` that the engine tells of new time positions; the last wrapper
    /// made over one node animation is the one told.
    static boost::shared_ptr<VXNodeAnimation> Create(QZR::QZNodeAnimationInfo* animation);
    ~VXNodeAnimation() override;

    /// "Length": the track's length in time, in seconds; 0 without a live node animation.
    /// "IsEnabled": whether the node moves along its track; false without a live node animation.

    /// 1 plays once, 2 loops.
    int GetPlayMode() const;
    /// 1 plays once; every other value loops.
    void SetPlayMode(int mode);
    /// "TimePosition": where on its track the node is, in seconds; writing it moves the node there
    /// (clamped to 0 to "Length") and fires "onTimePositionChanged".
    double GetTimePosition() const;
    /// Moves to the time position (clamped by the engine to 0 to the length) and tells the page.
    void SetTimePosition(double seconds);
    /// "Position": a new point holding the node's position on the track.
    boost::shared_ptr<VXPoint3D> GetPosition() const;
    /// Degrees clockwise from the +y axis along the current part of the track.
    double GetDirection() const;
    /// Degrees above the plane along the current part of the track.
    double GetPitch() const;
    /// Lays the track through the points of a 3D line, or of a plane line at height 0; false for
    /// any other geometry, fewer than 2 points or no live node animation.
    bool SetTrack(const boost::shared_ptr<VXGeometry>& line);

    /// The node animation; null when it no longer exists.
    QZR::QZNodeAnimationInfo* GetQZNodeAnimation() const { return m_animation.Get(); }

    /// The engine's time-position callback; `user` is the wrapper's registry number.
    static void OnTimePositionChanged(uint64_t user);

private:
    /// Where the track puts the node at the current time position.
    struct State
    {
        QZR::QZVector3d position;
        double direction = 0; ///< degrees clockwise from the +y axis
        double pitch = 0;     ///< degrees above the plane
    };

    explicit VXNodeAnimation(QZR::QZNodeAnimationInfo* animation);

    /// The engine's state at the current time position; nothing without a live node animation.
    std::optional<State> CurrentState() const;

    EngineHolder<QZR::QZNodeAnimationInfo> m_animation;
    uint64_t m_nCallbackNumber;

    friend class EngineRows<VXNodeAnimation, QZR::QZNodeAnimationInfo>;
    QZR::QZNodeAnimationInfo* GetEngine() const { return m_animation.Get(); }
};
