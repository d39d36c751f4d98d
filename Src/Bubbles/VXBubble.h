#pragma once

#include "Base/EngineHolder.h"

#include <firebreath/JSAPIAuto.h>

namespace QZR
{
class QZBubble;
}

/// The page's object of one bubble, a screen balloon of a scene. Made without arguments it owns
/// a new engine bubble; an object for a bubble the scene holds views that bubble without owning
/// it, and once the scene has deleted the bubble the object reaches none.
class VXBubble : public FB::JSAPIAuto
{
public:
    VXBubble();
    /// Deletes the engine bubble when it owns it.
    ~VXBubble() override;

    /// The engine bubble; null when there is none or it no longer exists.
    QZR::QZBubble* GetQZBubble() const { return m_bubble.Get(); }
    /// Views bubble from now on (null for none); the ownership flag stays as it is. Call
    /// `ReleaseQZBubble` first to let the object's own bubble go.
    void SetQZBubble(QZR::QZBubble* bubble) { m_bubble.Reset(bubble); }
    /// Deletes the engine bubble when the object owns it and leaves the object without one.
    void ReleaseQZBubble();
    /// Whether the object deletes its engine bubble (true when made).
    bool GetAutoRelease() const { return m_bubble.IsOwned(); }
    void SetAutoRelease(bool owned) { m_bubble.SetOwned(owned); }

private:
    EngineHolder<QZR::QZBubble> m_bubble;
};
