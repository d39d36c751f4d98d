#pragma once

#include "Base/EngineHolder.h"
#include "Base/EngineRows.h"

#include <KoBase3D/QZAnimation.h>
#include <firebreath/JSAPIAuto.h>

/// An animation clip of a model over an engine QZAnimation: its length and its current, start
/// and end times (seconds, passed through unchanged) and its switches. A new wrapper makes and
/// owns a clip; the one a model hands out is a view. Without a live clip (released, or deleted
/// with its model's data) numbers read 0, booleans false and writes do nothing.
class VXAnimation : public FB::JSAPIAuto, public EngineRows<VXAnimation, QZR::QZAnimation>
{
public:
    VXAnimation();
    /// A wrapper over `animation`, owning it when `owned`.
    VXAnimation(QZR::QZAnimation* animation, bool owned);
    ~VXAnimation() override;

    /// "Length": the clip's length, in seconds; 0 without a clip.
    double GetLength() const;
    /// "CurrentTime": the time the clip is at, in seconds.
    /// "StartTime": the time at which the clip starts, in seconds.
    /// "EndTime": the time at which the clip ends, in seconds.
    /// "IsEnabled": whether the clip plays.
    /// "IsAutoUpdated": whether the clip moves on by itself with each frame.

    bool GetAutoRelease() const { return m_animation.IsOwned(); }
    void SetAutoRelease(bool owned) { m_animation.SetOwned(owned); }
    /// Deletes the clip when owned, then forgets it.
    void ReleaseQZAnimation() { m_animation.Reset(nullptr); }
    /// The clip; null when there is none or it no longer exists.
    QZR::QZAnimation* GetQZAnimation() const { return m_animation.Get(); }

private:
    void RegisterNames();

    EngineHolder<QZR::QZAnimation> m_animation;

    friend class EngineRows<VXAnimation, QZR::QZAnimation>;
    QZR::QZAnimation* GetEngine() const { return m_animation.Get(); }
};
