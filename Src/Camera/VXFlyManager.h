#pragma once

#include "Base/EngineHolder.h"
#include "Base/PageOrigin.h"

#include <KoScene/QZFlyManager.h>
#include <boost/shared_ptr.hpp>
#include <firebreath/JSAPIAuto.h>

namespace QZR
{
class QZScene3D;
}

class VXFlyRoutes;

/// The page's player of flight routes, reached through the scene's "FlyManager". It owns its
/// engine flight manager, which the scene binds to the engine scene when it makes the object and
/// unbinds when it detaches; an engine manager unbinds itself from its scene when deleted, so
/// the scene never reaches a deleted one.
///
/// Times are seconds, progress runs from 0 to 1, and "FlyStatus" is 0 stopped, 1 paused,
/// 2 flying.
class VXFlyManager : public FB::JSAPIAuto
{
public:
    /// Makes the engine flight manager, bound to no scene.
    VXFlyManager();
    /// Deletes the engine flight manager.
    ~VXFlyManager() override;

    /// "Routes": the manager's own route list, the same object on every read.
    boost::shared_ptr<VXFlyRoutes> GetRoutes();
    /// "Duration": the play time of the current route as the engine works it out; the value
    /// set is the time the whole route should take (0 or less: its stops' own times).
    double GetDuration() const;
    void SetDuration(double seconds);
    /// "Progress": how far the current route has been flown, 0 to 1; setting it moves the camera
    /// there.
    double GetProgress() const;
    void SetProgress(double progress);
    /// "CurrentStopIndex": the index of the stop the camera is at or flies from; setting it moves
    /// there.
    int GetCurrentStopIndex() const;
    void SetCurrentStopIndex(int index);
    /// "FlyStatus": the flight's status: 0 stopped, 1 paused, 2 flying.
    int GetFlyStatus() const;
    /// "PlayRate": the flight manager's play rate, passed to the engine unchanged.
    double GetPlayRate() const;
    void SetPlayRate(double rate);
    /// Plays unless already flying; without a current route with stops the camera does not
    /// move (logged).
    void Play();
    /// Pauses unless already paused.
    void Pause();
    /// Stops unless already stopped.
    void Stop();
    /// "Update": works the current route's times out again and puts the camera where the progress
    /// is.
    void Update();
    /// True when the camera reached a stop since the previous call.
    bool IsArrivedNewStop();

    /// Binds the engine flight manager to the engine scene (null to unbind).
    void BindScene(QZR::QZScene3D* scene);
    /// The engine flight manager; never null.
    QZR::QZFlyManager* GetQZFlyManager() const { return m_pQZFlyManager.Get(); }
    /// The origin of the page the manager's scene belongs to, which its route list is given for
    /// its route files; none until set.
    void SetPageOrigin(const PageOrigin& origin) { m_pageOrigin = origin; }

private:
    boost::shared_ptr<VXFlyRoutes> m_VXFlyRoutes;
    EngineHolder<QZR::QZFlyManager> m_pQZFlyManager;
    PageOrigin m_pageOrigin;
};
