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
    registerClassMembers<A>(
        [](auto& r)
        {
            r.Get("Length", &A::GetLength);
            r.GetSet("CurrentTime", &A::GetCurrentTime, &A::SetCurrentTime);
            r.GetSet("StartTime", &A::GetStartTime, &A::SetStartTime);
            r.GetSet("EndTime", &A::GetEndTime, &A::SetEndTime);
            r.GetSet("IsEnabled", &A::IsEnabled, &A::SetEnabled);
            r.GetSet("IsAutoUpdated", &A::IsAutoUpdated, &A::SetAutoUpdated);
        });
}

double VXAnimation::GetLength() const
{
    const QZR::QZAnimation* animation = m_animation.Get();
    return animation ? animation->GetLength() : 0;
}

double VXAnimation::GetCurrentTime() const
{
    const QZR::QZAnimation* animation = m_animation.Get();
    return animation ? animation->GetTimePosition() : 0;
}

void VXAnimation::SetCurrentTime(double seconds)
{
    if (QZR::QZAnimation* animation = m_animation.Get())
        animation->SetTimePosition(seconds);
}

double VXAnimation::GetStartTime() const
{
    const QZR::QZAnimation* animation = m_animation.Get();
    return animation ? animation->GetStartTime() : 0;
}

void VXAnimation::SetStartTime(double seconds)
{
    if (QZR::QZAnimation* animation = m_animation.Get())
        animation->SetStartTime(seconds);
}

double VXAnimation::GetEndTime() const
{
    const QZR::QZAnimation* animation = m_animation.Get();
    return animation ? animation->GetEndTime() : 0;
}

void VXAnimation::SetEndTime(double seconds)
{
    if (QZR::QZAnimation* animation = m_animation.Get())
        animation->SetEndTime(seconds);
}

bool VXAnimation::IsEnabled() const
{
    const QZR::QZAnimation* animation = m_animation.Get();
    return animation && animation->GetEnabled();
}

void VXAnimation::SetEnabled(bool enabled)
{
    if (QZR::QZAnimation* animation = m_animation.Get())
        animation->SetEnabled(enabled);
}

bool VXAnimation::IsAutoUpdated() const
{
    const QZR::QZAnimation* animation = m_animation.Get();
    return animation && animation->IsAutoUpdated();
}

void VXAnimation::SetAutoUpdated(bool autoUpdated)
{
    if (QZR::QZAnimation* animation = m_animation.Get())
        animation->SetAutoUpdated(autoUpdated);
}
