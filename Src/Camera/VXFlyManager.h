#pragma once

#include "Base/EngineHolder.h"

#include <KoScene/QZFlyManager.h>
#include <firebreath/JSAPIAuto.h>

namespace QZR
{
class QZScene3D;
}

/// The page's player of flight routes, reached through the scene's "FlyManager". It owns its
/// engine flight manager, which the scene binds to the engine scene when it makes the object and
/// unbinds when it detaches.
class VXFlyManager : public FB::JSAPIAuto
{
public:
    /// Makes the engine flight manager, bound to no scene.
    VXFlyManager();
    /// Deletes the engine flight manager.
    ~VXFlyManager() override;

    /// Binds the engine flight manager to the engine scene (null to unbind).
    void BindScene(QZR::QZScene3D* scene);
    /// The engine flight manager; never null.
    QZR::QZFlyManager* GetQZFlyManager() const { return m_pQZFlyManager.Get(); }

private:
    EngineHolder<QZR::QZFlyManager> m_pQZFlyManager;
};
