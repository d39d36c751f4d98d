// The exported dictionaries and hash tables.
#include "ExportedContainers.h"

#include <KoBase/PltxRect2D.h>
#include <KoBase/PltxUnicodeString.h>
#include <KoBase3D/QZModelDataPtr.h>
#include <KoBase3D/QZTextureUnitState.h>
#include <KoElement/PltxFieldInfo.h>
#include <KoGeometry/QZFeatureClassDefn.h>
#include <KoMapServiceStub/QZTileDownloadedFunc.h>
#include <KoRender/QZPass.h>
#include <KoRender/QZROInstancePtr.h>
#include <KoScene/QZDataChangedFunc.h>
#include <KoStream/RasterInfo.h>
#include <KoToolkit/QZColorValue3D.h>
#include <KoToolkit/QZContainer.h>
#include <KoToolkit/QZErrorObj.h>
#include <KoToolkit/QZHash.h>
#include <cstdint>

template class PLTX::PltxDict<int, int>;
template class PLTX::PltxDict<unsigned int, unsigned int>;
template class PLTX::PltxDict<int64_t, QZR::QZImageData*>;
template class PLTX::PltxDict<int, QZR::QZSymbol*>;
template class PLTX::PltxDict<int, QZR::QZViewport*>;
template class PLTX::PltxDict<unsigned char, QZR::QZRenderTarget*>;
template class PLTX::PltxDict<unsigned int, QZR::QZByteArray*>;
template class PLTX::PltxDict<uint64_t, PLTX::PltxRect2D>;
template class PLTX::PltxDict<uint64_t, QZR::QZTextCodec*>;
template class PLTX::PltxDict<PLTX::PltxUnicodeString, int>;
template class PLTX::PltxDict<PLTX::PltxUnicodeString, PLTX::PltxUnicodeString>;
template class PLTX::PltxDict<PLTX::PltxUnicodeString, PLTX::PltxArray<QZR::QZTextureImage*>>;
template class PLTX::PltxDict<PLTX::PltxUnicodeString, PLTX::PltxFieldInfo*>;
template class PLTX::PltxDict<PLTX::PltxUnicodeString, QZR::QZAnimationCurve*>;
template class PLTX::PltxDict<PLTX::PltxUnicodeString, QZR::QZCameraWorld*>;
template class PLTX::PltxDict<PLTX::PltxUnicodeString, QZR::QZGpuProgram*>;
template class PLTX::PltxDict<PLTX::PltxUnicodeString, QZR::QZImageData*>;
template class PLTX::PltxDict<PLTX::PltxUnicodeString, QZR::QZInstanceLineSymParam*>;
template class PLTX::PltxDict<PLTX::PltxUnicodeString, QZR::QZInstanceModelSym*>;
template class PLTX::PltxDict<PLTX::PltxUnicodeString, QZR::QZMaterial3D*>;
template class PLTX::PltxDict<PLTX::PltxUnicodeString, QZR::QZParticleEffect*>;
template class PLTX::PltxDict<PLTX::PltxUnicodeString, QZR::QZRenderTarget*>;
template class PLTX::PltxDict<PLTX::PltxUnicodeString, QZR::QZTheme3DItem*>;
template class PLTX::PltxDict<PLTX::PltxUnicodeString, QZR::QZWMTSParams*>;

// Hash tables.
template class QZR::QZHash<PLTX::PltxUnicodeString>;
template class QZR::QZHash<void*>;

// Dictionaries the engine only keeps and passes along.
namespace
{
using BitmapStrokeDict = PLTX::PltxDict<int, QZR::QZBitmapStroke*>;
using ColorDict = PLTX::PltxDict<PLTX::PltxUnicodeString, QZR::QZColorValue3D>;
using DataChangedFuncDict = PLTX::PltxDict<int64_t, QZR::QZDataChangedFunc>;
using ErrorsByThreadDict =
    PLTX::PltxDict<unsigned int, QZR::QZContainer<QZR::QZErrorObj::ErrorInfo>>;
using FeatureClassDict = PLTX::PltxDict<int, QZR::QZFeatureClassDefn>;
using ModelDataDict = PLTX::PltxDict<PLTX::PltxUnicodeString, QZR::QZModelDataPtr>;
using PassDict = PLTX::PltxDict<PLTX::PltxUnicodeString, QZR::QZPass>;
using RasterStatisticsDict = PLTX::PltxDict<int, QZR::QZRasterStatisticsInfo>;
using RenderInstanceDict = PLTX::PltxDict<PLTX::PltxUnicodeString, QZR::QZROInstancePtr>;
using TextureEffectDict = PLTX::PltxDict<QZR::QZTextureUnitState::TextureEffectType,
                                         QZR::QZTextureUnitState::TextureEffect>;
using TileDownloadedFuncDict = PLTX::PltxDict<int64_t, QZR::QZTileDownloadedFunc>;
} // namespace

GAVRONA_EXPORT_COPY_MEMBERS(BitmapStrokeDict, PltxDict);
GAVRONA_EXPORT_COPY_MEMBERS(ColorDict, PltxDict);
GAVRONA_EXPORT_COPY_MEMBERS(DataChangedFuncDict, PltxDict);
GAVRONA_EXPORT_COPY_MEMBERS(ErrorsByThreadDict, PltxDict);
GAVRONA_EXPORT_COPY_MEMBERS(FeatureClassDict, PltxDict);
GAVRONA_EXPORT_COPY_MEMBERS(ModelDataDict, PltxDict);
GAVRONA_EXPORT_COPY_MEMBERS(PassDict, PltxDict);
GAVRONA_EXPORT_COPY_MEMBERS(RasterStatisticsDict, PltxDict);
GAVRONA_EXPORT_COPY_MEMBERS(RenderInstanceDict, PltxDict);
GAVRONA_EXPORT_COPY_MEMBERS(TextureEffectDict, PltxDict);

// The registrations of tile-download callbacks, which the engine also removes one by one.
GAVRONA_EXPORT_COPY_MEMBERS(TileDownloadedFuncDict, PltxDict);
template bool TileDownloadedFuncDict::RemoveKey(const int64_t&);
