#include "Camera/VXFlyManager.h"

#include "Camera/VXFlyRoutes.h"

#include <boost/make_shared.hpp>

VXFlyManager::VXFlyManager() : m_pQZFlyManager(new QZR::QZFlyManager())
{
    using S = VXFlyManager;
    // Routes and timing.
    registerProperty("Routes", FB::make_property(this, &S::GetRoutes));
    registerProperty("Duration", FB::make_property(this, &S::GetDuration, &S::SetDuration));
    registerProperty("Progress", FB::make_property(this, &S::GetProgress, &S::SetProgress));
    registerProperty("CurrentStopIndex",
                     FB::make_property(this, &S::GetCurrentStopIndex, &S::SetCurrentStopIndex));
    registerProperty("FlyStatus", FB::make_property(this, &S::GetFlyStatus));
    registerProperty("PlayRate", FB::make_property(this, &S::GetPlayRate, &S::SetPlayRate));
    // Playing.
    registerMethod("Play", FB::make_method(this, &S::Play));
    registerMethod("Pause", FB::make_method(this, &S::Pause));
    registerMethod("Stop", FB::make_method(this, &S::Stop));
    registerMethod("Update", FB::make_method(this, &S::Update));
    registerMethod("IsArrivedNewStop", FB::make_method(this, &S::IsArrivedNewStop));
}

VXFlyManager::~VXFlyManager() = default;

void VXFlyManager::BindScene(QZR::QZScene3D* scene)
{
    if (QZR::QZFlyManager* manager = m_pQZFlyManager.Get())
        manager->SetScene(scene);
}

boost::shared_ptr<VXFlyRoutes> VXFlyManager::GetRoutes()
{
    // A view without a holder: the list lives as long as the engine manager, which this object
    // owns, and the view checks that it still exists.
    if (!m_VXFlyRoutes)
        m_VXFlyRoutes = boost::make_shared<VXFlyRoutes>(m_pQZFlyManager->GetRoutes(),
                                                        boost::shared_ptr<const FB::JSAPI>());
    return m_VXFlyRoutes;
}

double VXFlyManager::GetDuration() const
{
    return m_pQZFlyManager->CalcGlobalProgressTime();
}

void VXFlyManager::SetDuration(double seconds)
{
    m_pQZFlyManager->SetGlobalProgressTime(seconds);
}

double VXFlyManager::GetProgress() const
{
    return m_pQZFlyManager->GetCurrentProgress();
}

void VXFlyManager::SetProgress(double progress)
{
    m_pQZFlyManager->SetCurrentProgress(progress);
}

int VXFlyManager::GetCurrentStopIndex() const
{
    return m_pQZFlyManager->GetCurrentStopIndex();
}

void VXFlyManager::SetCurrentStopIndex(int index)
{
    m_pQZFlyManager->SetCurrentStopIndex(index);
}

int VXFlyManager::GetFlyStatus() const
{
    return m_pQZFlyManager->GetFlyStatus();
}

double VXFlyManager::GetPlayRate() const
{
    return m_pQZFlyManager->GetPlayRate();
}

void VXFlyManager::SetPlayRate(double rate)
{
    m_pQZFlyManager->SetPlayRate(rate);
}

void VXFlyManager::Play()
{
    if (m_pQZFlyManager->GetFlyStatus() != QZR::QZFlyManager::kFlying)
        m_pQZFlyManager->Play();
}

void VXFlyManager::Pause()
{
    if (m_pQZFlyManager->GetFlyStatus() != QZR::QZFlyManager::kPaused)
        m_pQZFlyManager->Pause();
}

void VXFlyManager::Stop()
{
    if (m_pQZFlyManager->GetFlyStatus() != QZR::QZFlyManager::kStopped)
        m_pQZFlyManager->Stop();
}

void VXFlyManager::Update()
{
    m_pQZFlyManager->Update();
}

bool VXFlyManager::IsArrivedNewStop()
{
    return m_pQZFlyManager->GetArrivedNewStopIndex() != -1;
}
