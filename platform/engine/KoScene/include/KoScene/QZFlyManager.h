#pragma once

#include <KoBase/QZObject.h>

namespace QZR
{
class QZScene3D;

/// The engine's flight manager: plays flight routes with the camera of the scene it is bound
/// to. Whoever makes it deletes it; it does not own its scene.
class QZFlyManager : public QZObject, public QZInstanceCounter<QZFlyManager>
{
public:
    QZFlyManager();
    ~QZFlyManager() override;

    /// Binds the manager to the scene whose camera it moves (null for none); recorded in the
    /// call journal.
    void SetScene(QZScene3D* scene);
    /// The scene the manager is bound to; null when none.
    QZScene3D* GetScene() const { return m_scene; }

private:
    QZScene3D* m_scene = nullptr;
};

} // namespace QZR
