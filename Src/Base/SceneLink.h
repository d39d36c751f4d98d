#pragma once

#include <boost/shared_ptr.hpp>
#include <boost/weak_ptr.hpp>

namespace QZR
{
class QZScene3D;
class QZSceneEditorWnd;
} // namespace QZR

/// What a scene gives its parts: its engine scene and the editor window over it.
class SceneHost
{
public:
    /// The engine scene; null while detached.
    virtual QZR::QZScene3D* GetQZScene3D() const = 0;
    /// The editor window over the engine scene; null while detached.
    virtual QZR::QZSceneEditorWnd* GetSceneEditorWnd() const = 0;

protected:
    ~SceneHost() = default;
};

/// How a part of the scene that the page holds reaches the engine scene: through the page's
/// scene object, never on its own. Detach and shutdown clear the scene object's engine pointer,
/// and the scene object may be gone, so a part kept by the page afterwards reaches nothing and
/// gives its failure value.
class SceneLink
{
public:
    /// A link to no scene.
    SceneLink() = default;
    explicit SceneLink(const boost::shared_ptr<const SceneHost>& scene) : m_scene(scene) {}

    /// The engine scene while the scene object lives and is attached; null otherwise.
    QZR::QZScene3D* GetQZScene3D() const;
    /// The editor window over the engine scene while the scene object lives and is attached;
    /// null otherwise.
    QZR::QZSceneEditorWnd* GetSceneEditorWnd() const;

private:
    boost::weak_ptr<const SceneHost> m_scene;
};
