// The exported arrays of engine records.
#include "ExportedContainers.h"

#include <KoBase3D/ModelBlock.h>
#include <KoBase3D/QZAnimationKey.h>
#include <KoBase3D/QZDynModelLODInfo.h>
#include <KoBase3D/QZMatrix4d.h>
#include <KoBase3D/QZPlane.h>
#include <KoBase3D/QZQuaternion4d.h>
#include <KoBase3D/QZSubmeshLODInfo.h>
#include <KoBase3D/QZVector3d.h>
#include <KoBase3D/QZVector4d.h>
#include <KoGeometry/QZFeatureClassDefn.h>
#include <KoGeometry/QZSubText.h>
#include <KoGeometry/UserFieldInfo.h>
#include <KoGeometry3D/QZSubText3D.h>
#include <KoMapServiceStub/QZCRSBound.h>
#include <KoNetToolkit/QZGeoSpatialDownloadRequest.h>
#include <KoRender/GpuProgramType.h>
#include <KoRender/QZPalette.h>
#include <KoRender/QZSortRenderObjectArray.h>
#include <KoScene/ExtendInfo.h>
#include <KoScene/FlyCameraState.h>
#include <KoScene/QZLayer3DDefine.h>
#include <KoScene/QZSegmentParam.h>
#include <KoStream/QZTileStorageLevelInfo.h>
#include <KoStream/RasterInfo.h>
#include <KoSymbol/Line3DSymToken.h>
#include <KoSymbol/QZLineSymbolBaseDrawer.h>
#include <KoSymbol/QZLineSymbolExt.h>
#include <KoSymbol/QZLineSymbolLib.h>
#include <KoSymbol/QZSymPoint.h>
#include <KoTheme3DBase/QZ3DGraphItem.h>
#include <KoToolkit/QZColorValue3D.h>
#include <KoToolkit/QZErrorObj.h>
#include <KoToolkit/QZFontKey.h>
#include <KoToolkit/QZLogItem.h>
#include <cstdint>

// Whole-class explicit instantiations: every non-template member of these arrays is compiled here,
// so each element type must support whatever any member does with it.
template class PLTX::PltxArray<QZR::QZAnimationKey>;
template class PLTX::PltxArray<QZR::QZMatrix4d>;
template class PLTX::PltxArray<QZR::QZVector3d>;
template class PLTX::PltxArray<QZR::QZVector4d>;
template class PLTX::PltxArray<QZR::FlyCameraState>;
template class PLTX::PltxArray<QZR::FlyRotationOptions>;
template class PLTX::PltxArray<QZR::QZ3DGraphItem>;

// Arrays of engine records the engine only keeps and passes along.
GAVRONA_EXPORT_COPY_MEMBERS(PLTX::PltxArray<QZR::ExtendInfo>, PltxArray);
// Unlike the arrays above, these types get only what the macro instantiates; a type whose callers
// need further members has them named one by one below.
GAVRONA_EXPORT_COPY_MEMBERS(PLTX::PltxArray<QZR::GpuProgramType>, PltxArray);
GAVRONA_EXPORT_COPY_MEMBERS(PLTX::PltxArray<QZR::Line3DSymToken>, PltxArray);
GAVRONA_EXPORT_COPY_MEMBERS(PLTX::PltxArray<QZR::ModelBlock>, PltxArray);
GAVRONA_EXPORT_COPY_MEMBERS(PLTX::PltxArray<QZR::PyramidInfo>, PltxArray);
GAVRONA_EXPORT_COPY_MEMBERS(PLTX::PltxArray<QZR::QZColorValue3D>, PltxArray);
GAVRONA_EXPORT_COPY_MEMBERS(PLTX::PltxArray<QZR::QZCRSBound>, PltxArray);
GAVRONA_EXPORT_COPY_MEMBERS(PLTX::PltxArray<QZR::QZErrorObj::ErrorInfo>, PltxArray);
GAVRONA_EXPORT_COPY_MEMBERS(PLTX::PltxArray<QZR::QZFeatureClassDefn>, PltxArray);
GAVRONA_EXPORT_COPY_MEMBERS(PLTX::PltxArray<QZR::QZFontKey>, PltxArray);
GAVRONA_EXPORT_COPY_MEMBERS(PLTX::PltxArray<QZR::QZLayer3DDefine>, PltxArray);
// Two distinct nested ModeLenPair types, one in QZLineSymbolBase and one in
// QZLineSymbolBaseDrawer, so each array is its own instantiation.
GAVRONA_EXPORT_COPY_MEMBERS(PLTX::PltxArray<QZR::QZLineSymbolBase::ModeLenPair>, PltxArray);
GAVRONA_EXPORT_COPY_MEMBERS(PLTX::PltxArray<QZR::QZLineSymbolBaseDrawer::ModeLenPair>, PltxArray);
GAVRONA_EXPORT_COPY_MEMBERS(PLTX::PltxArray<QZR::QZLineSymbolExt::QZExtTokenData>, PltxArray);
GAVRONA_EXPORT_COPY_MEMBERS(PLTX::PltxArray<QZR::QZLogItem>, PltxArray);
GAVRONA_EXPORT_COPY_MEMBERS(PLTX::PltxArray<QZR::QZPalette::QZPaletteEntry>, PltxArray);
GAVRONA_EXPORT_COPY_MEMBERS(PLTX::PltxArray<QZR::QZPlane>, PltxArray);
GAVRONA_EXPORT_COPY_MEMBERS(PLTX::PltxArray<QZR::QZQuaternion4d>, PltxArray);
GAVRONA_EXPORT_COPY_MEMBERS(PLTX::PltxArray<QZR::QZRasterBandInfo>, PltxArray);
GAVRONA_EXPORT_COPY_MEMBERS(PLTX::PltxArray<QZR::QZSegmentParam>, PltxArray);
GAVRONA_EXPORT_COPY_MEMBERS(PLTX::PltxArray<QZR::QZSortRenderObjectArray>, PltxArray);
GAVRONA_EXPORT_COPY_MEMBERS(PLTX::PltxArray<QZR::QZSubmeshLODInfo>, PltxArray);
GAVRONA_EXPORT_COPY_MEMBERS(PLTX::PltxArray<QZR::QZSymPoint>, PltxArray);
GAVRONA_EXPORT_COPY_MEMBERS(PLTX::PltxArray<QZR::QZTileStorageLevelInfo>, PltxArray);
GAVRONA_EXPORT_COPY_MEMBERS(PLTX::PltxArray<QZR::RasterInfo>, PltxArray);
GAVRONA_EXPORT_COPY_MEMBERS(PLTX::PltxArray<QZR::UserFieldInfo>, PltxArray);

// Arrays of engine records whose further members the engine calls.
namespace
{
using DownloadRequestArray = PLTX::PltxArray<QZR::QZGeoSpatialDownloadRequest>;
using DynModelLODInfoArray = PLTX::PltxArray<QZR::QZDynModelLODInfo>;
using ImagePaletteEntryArray = PLTX::PltxArray<QZImagePaletteEntry>;
using SubTextArray = PLTX::PltxArray<QZR::QZSubText>;
using SubText3DArray = PLTX::PltxArray<QZR::QZSubText3D>;
} // namespace

// Besides the macro, size and indexing are instantiated, which lets a caller read each request by
// an index from zero up to GetSize. The const overload of operator[] is a separate function, so it
// is named too.
GAVRONA_EXPORT_COPY_MEMBERS(DownloadRequestArray, PltxArray);
// GetSize returns uint32_t, the same type operator[] takes, so a loop counter of that type covers
// every index without conversion.
template uint32_t DownloadRequestArray::GetSize() const;
template QZR::QZGeoSpatialDownloadRequest& DownloadRequestArray::operator[](uint32_t);
template const QZR::QZGeoSpatialDownloadRequest& DownloadRequestArray::operator[](uint32_t) const;

// The default constructor is named here for this array and for the palette array, apart from the
// macro.
template DynModelLODInfoArray::PltxArray();
GAVRONA_EXPORT_COPY_MEMBERS(DynModelLODInfoArray, PltxArray);
// FreeExtra and RemoveAll are the only further members named for this array, beside the
// constructor and the macro's.
template void DynModelLODInfoArray::FreeExtra();
template void DynModelLODInfoArray::RemoveAll();

// QZImagePaletteEntry is named at global scope, outside QZR, unlike the other element types here.
template ImagePaletteEntryArray::PltxArray();
GAVRONA_EXPORT_COPY_MEMBERS(ImagePaletteEntryArray, PltxArray);

// Both sub-text arrays add only indexing. Each needs the const and non-const operator[], because a
// const array binds only to the const one.
GAVRONA_EXPORT_COPY_MEMBERS(SubTextArray, PltxArray);
template QZR::QZSubText& SubTextArray::operator[](uint32_t);
template const QZR::QZSubText& SubTextArray::operator[](uint32_t) const;

GAVRONA_EXPORT_COPY_MEMBERS(SubText3DArray, PltxArray);
template QZR::QZSubText3D& SubText3DArray::operator[](uint32_t);
template const QZR::QZSubText3D& SubText3DArray::operator[](uint32_t) const;
