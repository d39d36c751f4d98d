/*
 * Exposes an engine animation clip to the page. The default constructor makes and owns a new clip,
 * while the other constructor wraps a given clip. Each registered property reads or writes the
 * live clip through the EngineRows Read and Write templates.
 */
#include "Models/VXAnimation.h"

#include <KoBase3D/QZAnimation.h>

VXAnimation::VXAnimation() : VXAnimation(new QZR::QZAnimation(), true) {}

VXAnimation::VXAnimation(QZR::QZAnimation* animation, bool owned) : m_animation(animation, owned)
{
    RegisterNames();
}

VXAnimation::~VXAnimation() = default;

void VXAnimation::RegisterNames()
{
    using S = VXAnimation;
    using E = QZR::QZAnimation;
    registerClassMembers<S>(
        [](auto& r)
        {
            r.Get("Length", &S::GetLength);
            r.GetSet("CurrentTime", &S::Read<&E::GetTimePosition>, &S::Write<&E::SetTimePosition>);
            r.GetSet("StartTime", &S::Read<&E::GetStartTime>, &S::Write<&E::SetStartTime>);
            r.GetSet("EndTime", &S::Read<&E::GetEndTime>, &S::Write<&E::SetEndTime>);
            r.GetSet("IsEnabled", &S::Read<&E::GetEnabled>, &S::Write<&E::SetEnabled>);
            r.GetSet("IsAutoUpdated", &S::Read<&E::IsAutoUpdated>, &S::Write<&E::SetAutoUpdated>);
        });
}

double VXAnimation::GetLength() const
{
    const QZR::QZAnimation* animation = m_animation.Get();
    // "Length" is read-only and reads 0 when there is no live clip.
    return animation ? animation->GetLength() : 0;
}
