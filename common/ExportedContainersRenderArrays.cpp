// The exported arrays of the drawing side's engine pointers: render objects and operations, tiles,
// meshes, materials, textures and their packages. The arrays never own what they point to.
#include "ExportedContainers.h"

#include <utility>

template class PLTX::PltxArray<QZR::QZCell*>;
template class PLTX::PltxArray<QZR::QZEntity*>;
template class PLTX::PltxArray<QZR::QZEntityPagedLOD*>;
template class PLTX::PltxArray<QZR::QZGlobalBatch*>;
template class PLTX::PltxArray<QZR::QZGlobalGridTile*>;
template class PLTX::PltxArray<QZR::QZImageData*>;
template class PLTX::PltxArray<QZR::QZImageGridTile*>;
template class PLTX::PltxArray<QZR::QZIndexPackage*>;
template class PLTX::PltxArray<QZR::QZInstancing*>;
template class PLTX::PltxArray<QZR::QZMaterial*>;
template class PLTX::PltxArray<QZR::QZMaterial3D*>;
template class PLTX::PltxArray<QZR::QZMesh*>;
template class PLTX::PltxArray<QZR::QZOverlayImage*>;
template class PLTX::PltxArray<QZR::QZPass*>;
template class PLTX::PltxArray<QZR::QZPipeNodeTile*>;
template class PLTX::PltxArray<QZR::QZRenderEntityPagedLOD*>;
template class PLTX::PltxArray<QZR::QZRenderFeature*>;
template class PLTX::PltxArray<QZR::QZRenderGridTile*>;
template class PLTX::PltxArray<QZR::QZRenderObject*>;
template class PLTX::PltxArray<QZR::QZRenderOperation*>;
template class PLTX::PltxArray<QZR::QZRenderOperation3D*>;
template class PLTX::PltxArray<QZR::QZRenderOperationGeometry*>;
template class PLTX::PltxArray<QZR::QZRenderTarget*>;
template class PLTX::PltxArray<QZR::QZRenderTINTerrainTile*>;
template class PLTX::PltxArray<QZR::QZRenderVectorTile*>;
template class PLTX::PltxArray<QZR::QZStaticGeometry*>;
template class PLTX::PltxArray<QZR::QZTexture*>;
template class PLTX::PltxArray<QZR::QZTextureData*>;
template class PLTX::PltxArray<QZR::QZTextureImage*>;
template class PLTX::PltxArray<QZR::QZTexturePackage*>;
template class PLTX::PltxArray<QZR::QZTINTerrainTile*>;
template class PLTX::PltxArray<QZR::QZVertexIndexPackage*>;
template class PLTX::PltxArray<QZR::QZVolumeTextureBlock*>;
template class PLTX::PltxArray<QZR::QZVolumeTile*>;
template class PLTX::PltxArray<std::pair<QZR::QZRenderFeature*, QZR::QZRenderFeature*>>;
