/*
 * Wraps a node animation that a model holds and connects it to page events. Create makes the
 * wrapper, enters it in InstanceRegistry under a fresh number and gives that number to the engine
 * as the callback's user value. OnTimePositionChanged looks the number up and fires
 * onTimePositionChanged on the wrapper it finds. The destructor removes the registry entry and
 * clears the engine callback only if the callback still carries this wrapper's number. Position,
 * direction and pitch all come from one engine state computation, which is redone on each read.
 */
#include "Models/VXNodeAnimation.h"

#include "Base/InstanceRegistry.h"
#include "Geometry/VXGeometry.h"
#include "Geometry/VXPoint3D.h"

#include <KoBase3D/QZNodeAnimationInfo.h>
#include <KoGeometry/QZGeoLine.h>
#include <KoGeometry3D/QZGeoLine3D.h>
#include <KoToolkit/QZLogFile.h>
#include <boost/make_shared.hpp>

namespace
{
// These are the PlayMode values the page uses; the engine stores only a loop flag, so any other
// value written means looping and reads back as 2.
constexpr int kPlayOnce = 1;
constexpr int kLoop = 2;
} // namespace

boost::shared_ptr<VXNodeAnimation> VXNodeAnimation::Create(QZR::QZNodeAnimationInfo* animation)
{
    boost::shared_ptr<VXNodeAnimation> wrapper(new VXNodeAnimation(animation));
    // The wrapper is registered first, so the number the engine receives already resolves to this
    // wrapper.
    InstanceRegistry<VXNodeAnimation>::Add(wrapper->m_nCallbackNumber, wrapper);
    if (QZR::QZNodeAnimationInfo* engine = wrapper->m_animation.Get())
        engine->SetTimePostionChangedFunc(&VXNodeAnimation::OnTimePositionChanged,
                                          wrapper->m_nCallbackNumber);
    return wrapper;
}

VXNodeAnimation::VXNodeAnimation(QZR::QZNodeAnimationInfo* animation)
    : m_animation(animation, false),
      m_nCallbackNumber(InstanceRegistry<VXNodeAnimation>::NextNumber())
{
    using S = VXNodeAnimation;
    using E = QZR::QZNodeAnimationInfo;
    registerClassMembers<S>(
        [](auto& r)
        {
            r.GetSet("Length", &S::Read<&E::GetLength>, &S::Write<&E::SetLength>);
            r.GetSet("IsEnabled", &S::Read<&E::GetEnabled>, &S::Write<&E::SetEnabled>);
            r.GetSet("PlayMode", &S::GetPlayMode, &S::SetPlayMode);
            r.GetSet("TimePosition", &S::GetTimePosition, &S::SetTimePosition);
            r.Get("Position", &S::GetPosition);
            r.Get("Direction", &S::GetDirection);
            r.Get("Pitch", &S::GetPitch);
            r.Method("SetTrack", &S::SetTrack);
        });
}

VXNodeAnimation::~VXNodeAnimation()
{
    // Once the entry is removed, a callback still carrying this number finds no wrapper and is
    // ignored.
    InstanceRegistry<VXNodeAnimation>::Remove(m_nCallbackNumber);
    // A later wrapper over the same node animation keeps its own callback.
    QZR::QZNodeAnimationInfo* engine = m_animation.Get();
    // Example: wrappers 4 and then 5 are made over one animation, so the engine holds 5.
    // Destroying 4 leaves the callback in place, and destroying 5 clears it.
    if (engine && engine->GetTimePositionChangedUser() == m_nCallbackNumber)
        engine->SetTimePostionChangedFunc(nullptr, 0);
}

int VXNodeAnimation::GetPlayMode() const
{
    const QZR::QZNodeAnimationInfo* engine = m_animation.Get();
    // Without a live animation this reads 2, looping.
    return engine && !engine->GetLoop() ? kPlayOnce : kLoop;
}

void VXNodeAnimation::SetPlayMode(int mode)
{
    if (QZR::QZNodeAnimationInfo* engine = m_animation.Get())
        engine->SetLoop(mode != kPlayOnce);
}

double VXNodeAnimation::GetTimePosition() const
{
    const QZR::QZNodeAnimationInfo* engine = m_animation.Get();
    return engine ? engine->GetTimePosition() : 0;
}

void VXNodeAnimation::SetTimePosition(double seconds)
{
    if (QZR::QZNodeAnimationInfo* engine = m_animation.Get())
        engine->SetTimePosition(seconds, true);
}

std::optional<VXNodeAnimation::State> VXNodeAnimation::CurrentState() const
{
    const QZR::QZNodeAnimationInfo* engine = m_animation.Get();
    if (!engine)
        return std::nullopt;
    State state;
    // The engine fills position, direction and pitch in one call. Each getter runs it again, so
    // reading all three computes the state three times.
    engine->CalAnimState(state.position, state.direction, state.pitch);
    return state;
}

boost::shared_ptr<VXPoint3D> VXNodeAnimation::GetPosition() const
{
    const std::optional<State> state = CurrentState();
    if (!state)
        return boost::make_shared<VXPoint3D>();
    const QZR::QZVector3d& p = state->position;
    return boost::make_shared<VXPoint3D>(PLTX::PltxPoint3D(p.x, p.y, p.z));
}

double VXNodeAnimation::GetDirection() const
{
    const std::optional<State> state = CurrentState();
    return state ? state->direction : 0;
}

double VXNodeAnimation::GetPitch() const
{
    const std::optional<State> state = CurrentState();
    return state ? state->pitch : 0;
}

bool VXNodeAnimation::SetTrack(const boost::shared_ptr<VXGeometry>& line)
{
    QZR::QZNodeAnimationInfo* engine = m_animation.Get();
    const QZR::QZGeometry* geometry = line ? line->GetQZGeometry() : nullptr;
    if (!engine || !geometry)
        return false;
    PLTX::PltxArray<QZR::QZAnimationKey> keys;
    auto addKey = [&keys](double x, double y, double z)
    {
        QZR::QZAnimationKey key;
        key.SetTranslate(QZR::QZVector3d(x, y, z));
        keys.Add(key);
    };
    // A plane line's points take height 0, and a 3D line contributes only the points of its first
    // part.
    if (const auto* plane = dynamic_cast<const QZR::QZGeoLine*>(geometry))
    {
        const PLTX::PltxPoint2D* points = plane->GetPoints(0);
        for (int i = 0; points && i < plane->GetPointCount(); ++i)
            addKey(points[i].x, points[i].y, 0);
    }
    else if (const auto* line3D = dynamic_cast<const QZR::QZGeoLine3D*>(geometry))
    {
        const PLTX::PltxPoint3D* points = line3D->GetPoints(0);
        for (int i = 0; points && i < line3D->GetSubPntCount(0); ++i)
            addKey(points[i].x, points[i].y, points[i].z);
    }
    // Any other geometry type adds no keys and also ends here, so the track is replaced only when
    // at least two points were collected.
    if (keys.GetSize() < 2)
    {
        QZ_LOG(300, PLTX::PltxUnicodeString("SetTrack: not a line of two points or more"));
        return false;
    }
    engine->SetKeys(keys);
    return true;
}

void VXNodeAnimation::OnTimePositionChanged(uint64_t user)
{
    // The engine passes back only the number. A wrapper that has already been destroyed is no
    // longer registered, so the event is dropped.
    boost::shared_ptr<VXNodeAnimation> wrapper = InstanceRegistry<VXNodeAnimation>::Find(user);
    if (!wrapper)
        return;
    // The framework delivers the event to the page's listeners on the browser thread.
    wrapper->FireEvent("onTimePositionChanged", FB::VariantList{wrapper->GetTimePosition()});
}
