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
    using A = VXAnimation;
    using E = QZR::QZAnimation;
    registerClassMembers<A>(
        [](auto& r)
        {
            r.Get("Length", &A::GetLength);
            r.GetSet("CurrentTime", &A::Read<&E::GetTimePosition>, &A::Write<&E::SetTimePosition>);
            r.GetSet("StartTime", &A::Read<&E::GetStartTime>, &A::Write<&E::SetStartTime>);
            r.GetSet("EndTime", &A::Read<&E::GetEndTime>, &A::Write<&E::SetEndTime>);
            r.GetSet("IsEnabled", &A::Read<&E::GetEnabled>, &A::Write<&E::SetEnabled>);
            r.GetSet("IsAutoUpdated", &A::Read<&E::IsAutoUpdated>, &A::Write<&E::SetAutoUpdated>);
        });
}

double VXAnimation::GetLength() const
{
    const QZR::QZAnimation* animation = m_animation.Get();
    return animation ? animation->GetLength() : 0;
}
