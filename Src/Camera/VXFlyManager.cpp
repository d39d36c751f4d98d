/*
 * Implements the page's flight player as a front for an engine flight manager it makes in its
 * constructor and owns, so the getters, setters and play calls pass straight to it. The route list
 * view is made once, on the first read of Routes, and given the page origin held at that moment.
 * Play, Pause and Stop first compare the engine status and skip the engine call when it already is
 * in the asked state.
 */
#include "Camera/VXFlyManager.h"

#include "Camera/VXFlyRoutes.h"

#include <KoScene/QZFlyRoute.h>
#include <KoScene/QZFlyRouteStops.h>
#include <KoScene/QZFlyRoutes.h>
#include <KoToolkit/QZLogFile.h>
#include <boost/make_shared.hpp>

// The engine manager exists before any script call, which lets the calls below use it without
// testing it.
VXFlyManager::VXFlyManager() : m_pQZFlyManager(new QZR::QZFlyManager())
{
    using S = VXFlyManager;
    registerClassMembers<S>(
        [](auto& r)
        {
            // Routes and timing.
            r.Get("Routes", &S::GetRoutes);
            r.GetSet("Duration", &S::GetDuration, &S::SetDuration);
            r.GetSet("Progress", &S::GetProgress, &S::SetProgress);
            r.GetSet("CurrentStopIndex", &S::GetCurrentStopIndex, &S::SetCurrentStopIndex);
            r.Get("FlyStatus", &S::GetFlyStatus);
            r.GetSet("PlayRate", &S::GetPlayRate, &S::SetPlayRate);
            // Playing.
            r.Method("Play", &S::Play);
            r.Method("Pause", &S::Pause);
            r.Method("Stop", &S::Stop);
            r.Method("Update", &S::Update);
            r.Method("IsArrivedNewStop", &S::IsArrivedNewStop);
        });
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
    {
        m_VXFlyRoutes = boost::make_shared<VXFlyRoutes>(m_pQZFlyManager->GetRoutes(),
                                                        boost::shared_ptr<const FB::JSAPI>());
        // The origin is copied when the list is made, so the list keeps the origin the manager
        // held at the first read.
        m_VXFlyRoutes->SetPageOrigin(m_pageOrigin);
    }
    return m_VXFlyRoutes;
}

double VXFlyManager::GetDuration() const
{
    // The engine works the time out on each read, so it need not equal the last value written.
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
    // While flying, the engine Play is not called again.
    if (m_pQZFlyManager->GetFlyStatus() == QZR::QZFlyManager::kFlying)
        return;
    // A route without stops is only logged; the call goes on and Play still reaches the engine.
    const QZR::QZFlyRoute* route = m_pQZFlyManager->GetRoutes()->GetCurrentRoute();
    if (!route || !route->GetStops() || route->GetStops()->GetCount() == 0)
        QZ_LOG(300,
               PLTX::PltxUnicodeString("Play: the current route has no stops; the camera "
                                       "does not move"));
    m_pQZFlyManager->Play();
}

void VXFlyManager::Pause()
{
    // Pause and Stop likewise call the engine only when its status differs from the one asked for.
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
    // The engine gives -1 when no new stop was reached, so any other index, 0 included, counts as
    // an arrival.
    return m_pQZFlyManager->GetArrivedNewStopIndex() != -1;
}
