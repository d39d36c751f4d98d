#pragma once

#include <Base/SceneLink.h>
#include <boost/make_shared.hpp>
#include <boost/shared_ptr.hpp>

namespace gavrona::testsupport
{
/// Stands in for the page's scene object where a part is tested over an engine scene alone:
/// it gives the parts linked to it that engine scene while it lives, and no editor window.
class EngineSceneHost : public SceneHost
{
public:
    explicit EngineSceneHost(QZR::QZScene3D* scene) : m_scene(scene) {}

    QZR::QZScene3D* GetQZScene3D() const override { return m_scene; }
    QZR::QZSceneEditorWnd* GetSceneEditorWnd() const override { return nullptr; }

    /// A new host over the scene, to be kept while its links are used.
    static boost::shared_ptr<EngineSceneHost> Over(QZR::QZScene3D* scene)
    {
        return boost::make_shared<EngineSceneHost>(scene);
    }

private:
    QZR::QZScene3D* m_scene;
};
} // namespace gavrona::testsupport
