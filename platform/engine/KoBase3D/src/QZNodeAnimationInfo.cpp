/*
 * Node animations that move a position along a list of keys over a length in seconds. Each
 * instance enters a process-wide set when made and leaves it when destroyed, so AdvanceAll can
 * move every enabled one each frame; Advance always calls the callback set by
 * SetTimePostionChangedFunc with its user value, SetTimePosition only on request.
 */
#include <KoBase3D/QZNodeAnimationInfo.h>
#include <algorithm>
#include <cmath>
#include <mutex>
#include <set>
#include <utility>
#include <vector>

namespace QZR
{
namespace
{
// The live node animations, for the frames to move on.
struct LiveAnimations
{
    std::mutex mutex;
    std::set<QZNodeAnimationInfo*> all;
};

LiveAnimations& live()
{
    // Allocated once and never deleted, so an animation destroyed during program exit can still
    // lock the set and leave it.
    static LiveAnimations* animations = new LiveAnimations;
    return *animations;
}

void listLive(QZNodeAnimationInfo* animation, bool add)
{
    std::lock_guard<std::mutex> lock(live().mutex);
    if (add)
        live().all.insert(animation);
    else
        live().all.erase(animation);
}

constexpr double kDegreesPerRadian = 57.29577951308232;
} // namespace

QZNodeAnimationInfo::QZNodeAnimationInfo()
{
    listLive(this, true);
}

QZNodeAnimationInfo::QZNodeAnimationInfo(const QZNodeAnimationInfo& other)
    : QZObject(other), QZInstanceCounter<QZNodeAnimationInfo>(other), m_keys(other.m_keys),
      m_length(other.m_length), m_timePosition(other.m_timePosition), m_enabled(other.m_enabled),
      m_loop(other.m_loop)
{
    // The copy registers itself; the callback and its user value are not copied.
    listLive(this, true);
}

QZNodeAnimationInfo::~QZNodeAnimationInfo()
{
    listLive(this, false);
}

void QZNodeAnimationInfo::SetTimePosition(double seconds, bool notify)
{
    m_timePosition = std::isnan(seconds) ? 0 : std::clamp(seconds, 0.0, m_length);
    if (notify)
        Notify();
}

void QZNodeAnimationInfo::CalAnimState(QZVector3d& position, double& direction, double& pitch) const
{
    position = QZVector3d();
    direction = 0;
    pitch = 0;
    const uint32_t count = m_keys.GetSize();
    if (count == 0)
        return;
    if (count == 1 || m_length <= 0)
    {
        position = m_keys[0].GetTranslate();
        return;
    }
    // Time maps linearly onto the keys and the segment is capped at count - 2 so the end lands on
    // the last key: 5 keys, length 10, time 10 give along 4, segment 3, fraction 1.
    const double along = std::clamp(m_timePosition / m_length, 0.0, 1.0) * (count - 1);
    const uint32_t segment = std::min<uint32_t>(static_cast<uint32_t>(along), count - 2);
    const QZVector3d& from = m_keys[segment].GetTranslate();
    const QZVector3d& to = m_keys[segment + 1].GetTranslate();
    const QZVector3d step = to - from;
    position = from + step * (along - segment);
    // Direction is the segment's heading in degrees from +y toward +x, so a step of (1, 0, 0)
    // gives 90; pitch is the climb above the xy plane.
    direction = std::atan2(step.x, step.y) * kDegreesPerRadian;
    pitch = std::atan2(step.z, std::hypot(step.x, step.y)) * kDegreesPerRadian;
}

void QZNodeAnimationInfo::SetTimePostionChangedFunc(TimePositionChangedFunc func, uint64_t user)
{
    m_func = func;
    m_user = user;
}

void QZNodeAnimationInfo::AdvanceAll(double seconds)
{
    std::vector<std::pair<QZNodeAnimationInfo*, uint64_t>> playing;
    {
        // The set is copied under the lock and advanced outside it, since callbacks may create or
        // destroy animations, which lock the same mutex.
        std::lock_guard<std::mutex> lock(live().mutex);
        for (QZNodeAnimationInfo* animation : live().all)
        {
            if (animation->m_enabled)
                playing.emplace_back(animation, animation->GetObjectSerial());
        }
    }
    // A callback may drop other animations; each is checked before it is moved on.
    for (const auto& [animation, serial] : playing)
    {
        if (QZObject::IsAlive(animation, serial))
            animation->Advance(seconds);
    }
}

void QZNodeAnimationInfo::Advance(double seconds)
{
    if (!m_enabled || m_length <= 0 || seconds <= 0)
        return;
    // Looping wraps with fmod: length 10, at 9, plus 3 gives 2; otherwise it stops at the end and
    // disables itself, so AdvanceAll skips it afterwards.
    double next = m_timePosition + seconds;
    if (next >= m_length)
    {
        if (m_loop)
            next = std::fmod(next, m_length);
        else
        {
            next = m_length;
            m_enabled = false;
        }
    }
    m_timePosition = next;
    Notify();
}

void QZNodeAnimationInfo::Notify() const
{
    if (m_func)
        m_func(m_user);
}

} // namespace QZR
