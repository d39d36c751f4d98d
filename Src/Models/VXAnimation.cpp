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
    registerProperty("Length", FB::make_property(this, &A::GetLength));
    registerProperty("CurrentTime",
                     FB::make_property(this, &A::GetCurrentTime, &A::SetCurrentTime));
    registerProperty("StartTime", FB::make_property(this, &A::GetStartTime, &A::SetStartTime));
    registerProperty("EndTime", FB::make_property(this, &A::GetEndTime, &A::SetEndTime));
    registerProperty("IsEnabled", FB::make_property(this, &A::IsEnabled, &A::SetEnabled));
    registerProperty("IsAutoUpdated",
                     FB::make_property(this, &A::IsAutoUpdated, &A::SetAutoUpdated));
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
