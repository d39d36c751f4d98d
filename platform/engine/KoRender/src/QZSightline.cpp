/*
 * Tests whether the straight line from the viewer to a stored target point clears the terrain, and
 * keeps the list of target points it is asked about. Targets are addressed by their position in
 * the list, so removing one moves every later target down one index. The sight test samples the
 * segment against one terrain snapshot and reports where the line first goes under ground and
 * where it last comes back out.
 */
#include <KoRender/QZSightline.h>

namespace QZR
{
QZSightline::QZSightline() : QZAnalysis3D("Sightline") {}

QZSightline::~QZSightline() = default;

int QZSightline::AddTargetPoint(const PLTX::PltxPoint3D& point)
{
    m_targets.push_back(point);
    // The new point's index, always the last one.
    return GetTargetPointCount() - 1;
}

bool QZSightline::GetTargetPoint(int index, PLTX::PltxPoint3D& point) const
{
    if (index < 0 || index >= GetTargetPointCount())
        return false;
    point = m_targets[static_cast<std::size_t>(index)];
    return true;
}

bool QZSightline::SetTargetPoint(int index, const PLTX::PltxPoint3D& point)
{
    if (index < 0 || index >= GetTargetPointCount())
        return false;
    m_targets[static_cast<std::size_t>(index)] = point;
    return true;
}

bool QZSightline::RemoveTargetPoint(int index)
{
    if (index < 0 || index >= GetTargetPointCount())
        return false;
    m_targets.erase(m_targets.begin() + index);
    return true;
}

bool QZSightline::GetBarrierPointAndReflectionPoint(int index,
                                                    PLTX::PltxPoint3D& barrier,
                                                    PLTX::PltxPoint3D& reflection) const
{
    PLTX::PltxPoint3D target;
    if (!GetTargetPoint(index, target))
        return false;
    // `blocked` stays true once any sample is under ground, while `below` tracks only the latest
    // sample, so the code can tell ground still in the way from ground already passed.
    bool blocked = false;
    PLTX::PltxPoint3D firstBelow = target;
    PLTX::PltxPoint3D lastAbove = target;
    bool below = false;
    // One snapshot serves every sample, so all heights come from the same terrain.
    const QZTerrainSnapshot terrain = TakeTerrainSnapshot();
    // The ends themselves are left out: a viewer or target standing on the ground sees along it.
    for (int i = 1; i < kSamples; ++i)
    {
        // Sample i lies at fraction i/kSamples of the way; with a kSamples of 100, i = 25 is a
        // quarter of the way to the target.
        const double t = static_cast<double>(i) / kSamples;
        const PLTX::PltxPoint3D at(m_viewer.x + (target.x - m_viewer.x) * t,
                                   m_viewer.y + (target.y - m_viewer.y) * t,
                                   m_viewer.z + (target.z - m_viewer.z) * t);
        const double ground = terrain.HeightAt(at.x, at.y);
        if (at.z < ground)
        {
            if (!blocked)
                firstBelow = PLTX::PltxPoint3D(at.x, at.y, ground);
            blocked = true;
            below = true;
        }
        else if (below)
        {
            // Each time the line comes back out, this exit replaces the earlier one, so it ends as
            // the last exit before the target.
            lastAbove = PLTX::PltxPoint3D(at.x, at.y, ground);
            below = false;
        }
    }
    if (!blocked)
    {
        barrier = target;
        reflection = target;
        return true;
    }
    barrier = firstBelow;
    // While the line is still under ground at the last sample, the target itself stands as the
    // reflection point; the method returns false whenever any sample was blocked.
    reflection = below ? target : lastAbove;
    return false;
}

} // namespace QZR
