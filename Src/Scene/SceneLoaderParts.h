#pragma once

// What the parts of the scene loader share.

#include "Base/EngineCodes.h"
#include "Layers/VXLayer3D.h"

#include <KoBase/PltxUnicodeString.h>
#include <KoBase3D/QZMathEngine.h>
#include <KoScene/QZScene3D.h>
#include <KoStream/QZFile.h>
#include <KoToolkit/QZMarkup.h>
#include <boost/make_shared.hpp>
#include <boost/shared_ptr.hpp>

namespace SceneLoading
{
// The engine's terrain type of a placeholder, and of a terrain whose tiles are plain elevations.
constexpr int kPlaceholderTerrainType = 1;
constexpr int kPlainTerrainType = 0;

/// Reads the text of the next child `name` after the child position into `text`; false, with
/// `text` and the position unchanged, when there is none.
inline bool ReadChild(QZR::QZMarkup& markup, const char16_t* name, PLTX::PltxUnicodeString& text)
{
    if (!markup.FindChildElem(name))
        return false;
    text = markup.GetChildData();
    return true;
}

/// Removes a folder left over from an earlier download; a folder that is not there is the usual
/// case and no failure.
inline void RemoveLeftoverFolder(const PLTX::PltxUnicodeString& folder)
{
    if (QZR::QZFile::IsExist(folder))
        QZR::QZFile::RmDirEx(folder);
}

/// Computes a plane scene's extent again after its layers changed.
inline void ResetPlaneExtent(QZR::QZScene3D& scene)
{
    if (QZR::QZMathEngine::m_msSceneType.load() == EngineCodes::kPlaneSceneType)
        scene.ResetGlobalRect();
}

/// A new layer wrapper of that class, for a seed of the layer collection.
template <class Wrapper> boost::shared_ptr<VXLayer3D> MakeWrapper()
{
    return boost::make_shared<Wrapper>();
}

} // namespace SceneLoading
