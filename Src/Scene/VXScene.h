#pragma once

#include <KoBase/PltxUnicodeString.h>
#include <boost/shared_ptr.hpp>
#include <firebreath/JSAPIAuto.h>

namespace QZR
{
class QZScene3D;
class QZSceneEditorWnd;
} // namespace QZR

class VXLayer3Ds;
class VXTerrainLayers;

/// The page's object for the one engine scene of a plug-in element, reached through the
/// control's "Scene" property. It owns no engine object: the control sets the engine scene and
/// the editor window before Attach and they are cleared by Detach or shutdown.
class VXScene : public FB::JSAPIAuto
{
public:
    VXScene();
    ~VXScene() override;

    /// Clears the engine pointers; the object answers with its failure values from then on.
    void shutdown() override;

    /// Makes the terrain and 3D layer collections (when missing) and gives them the engine
    /// scene.
    void Attach();
    /// Forgets the engine scene and the editor window, and takes the engine scene back from the
    /// collections.
    void Detach();

    /// The engine scene; null before Attach and after Detach.
    QZR::QZScene3D* GetQZScene3D() const { return m_pQZScene3D; }
    /// Sets the engine scene (not owned).
    void SetQZScene3D(QZR::QZScene3D* scene) { m_pQZScene3D = scene; }
    /// The engine's editor window over the scene (owned by the control); null when detached.
    QZR::QZSceneEditorWnd* GetSceneEditorWnd() const { return m_pSceneEditorWnd; }
    /// Sets the editor window (not owned).
    void SetSceneEditorWnd(QZR::QZSceneEditorWnd* window) { m_pSceneEditorWnd = window; }

    /// Reads the supported model and image extensions from "sys.config" at path, or writes the
    /// file with the defaults when it is missing.
    void LoadSupportedDataTypes(const PLTX::PltxUnicodeString& path);
    /// Writes "sys.config" at path from the supported extensions.
    void WriteSupportedDataTypes(const PLTX::PltxUnicodeString& path);

    // Script properties.
    /// "TerrainLayers": the terrain layer collection; null before Attach.
    boost::shared_ptr<VXTerrainLayers> GetTerrainLayers() const;
    /// "Layer3Ds": the 3D layer collection; null before Attach.
    boost::shared_ptr<VXLayer3Ds> GetLayer3Ds() const;

private:
    boost::shared_ptr<VXTerrainLayers> m_VXTerrainLayers;
    boost::shared_ptr<VXLayer3Ds> m_VXLayer3Ds;
    QZR::QZScene3D* m_pQZScene3D = nullptr;
    QZR::QZSceneEditorWnd* m_pSceneEditorWnd = nullptr;
};
