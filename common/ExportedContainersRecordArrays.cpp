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

template class PLTX::PltxArray<QZR::QZAnimationKey>;
template class PLTX::PltxArray<QZR::QZMatrix4d>;
template class PLTX::PltxArray<QZR::QZVector3d>;
template class PLTX::PltxArray<QZR::QZVector4d>;
template class PLTX::PltxArray<QZR::FlyCameraState>;
template class PLTX::PltxArray<QZR::FlyRotationOptions>;
template class PLTX::PltxArray<QZR::QZ3DGraphItem>;

// Arrays of engine records the engine only keeps and passes along.
namespace
{
using ColorArray = PLTX::PltxArray<QZR::QZColorValue3D>;
using CRSBoundArray = PLTX::PltxArray<QZR::QZCRSBound>;
using DrawerDashArray = PLTX::PltxArray<QZR::QZLineSymbolBaseDrawer::ModeLenPair>;
using ErrorInfoArray = PLTX::PltxArray<QZR::QZErrorObj::ErrorInfo>;
using ExtendInfoArray = PLTX::PltxArray<QZR::ExtendInfo>;
using ExtTokenArray = PLTX::PltxArray<QZR::QZLineSymbolExt::QZExtTokenData>;
using FeatureClassArray = PLTX::PltxArray<QZR::QZFeatureClassDefn>;
using FontKeyArray = PLTX::PltxArray<QZR::QZFontKey>;
using GpuProgramTypeArray = PLTX::PltxArray<QZR::GpuProgramType>;
using LayerDefineArray = PLTX::PltxArray<QZR::QZLayer3DDefine>;
using Line3DSymTokenArray = PLTX::PltxArray<QZR::Line3DSymToken>;
using LineBaseDashArray = PLTX::PltxArray<QZR::QZLineSymbolBase::ModeLenPair>;
using LogItemArray = PLTX::PltxArray<QZR::QZLogItem>;
using ModelBlockArray = PLTX::PltxArray<QZR::ModelBlock>;
using PaletteEntryArray = PLTX::PltxArray<QZR::QZPalette::QZPaletteEntry>;
using PlaneArray = PLTX::PltxArray<QZR::QZPlane>;
using PyramidInfoArray = PLTX::PltxArray<QZR::PyramidInfo>;
using QuaternionArray = PLTX::PltxArray<QZR::QZQuaternion4d>;
using RasterBandInfoArray = PLTX::PltxArray<QZR::QZRasterBandInfo>;
using RasterInfoArray = PLTX::PltxArray<QZR::RasterInfo>;
using SegmentParamArray = PLTX::PltxArray<QZR::QZSegmentParam>;
using SortRenderObjectArray = PLTX::PltxArray<QZR::QZSortRenderObjectArray>;
using SubmeshLODInfoArray = PLTX::PltxArray<QZR::QZSubmeshLODInfo>;
using SymPointArray = PLTX::PltxArray<QZR::QZSymPoint>;
using TileStorageLevelArray = PLTX::PltxArray<QZR::QZTileStorageLevelInfo>;
using UserFieldInfoArray = PLTX::PltxArray<QZR::UserFieldInfo>;
} // namespace

GAVRONA_EXPORT_COPY_MEMBERS(ColorArray, PltxArray);
GAVRONA_EXPORT_COPY_MEMBERS(CRSBoundArray, PltxArray);
GAVRONA_EXPORT_COPY_MEMBERS(DrawerDashArray, PltxArray);
GAVRONA_EXPORT_COPY_MEMBERS(ErrorInfoArray, PltxArray);
GAVRONA_EXPORT_COPY_MEMBERS(ExtendInfoArray, PltxArray);
GAVRONA_EXPORT_COPY_MEMBERS(ExtTokenArray, PltxArray);
GAVRONA_EXPORT_COPY_MEMBERS(FeatureClassArray, PltxArray);
GAVRONA_EXPORT_COPY_MEMBERS(FontKeyArray, PltxArray);
GAVRONA_EXPORT_COPY_MEMBERS(GpuProgramTypeArray, PltxArray);
GAVRONA_EXPORT_COPY_MEMBERS(LayerDefineArray, PltxArray);
GAVRONA_EXPORT_COPY_MEMBERS(Line3DSymTokenArray, PltxArray);
GAVRONA_EXPORT_COPY_MEMBERS(LineBaseDashArray, PltxArray);
GAVRONA_EXPORT_COPY_MEMBERS(LogItemArray, PltxArray);
GAVRONA_EXPORT_COPY_MEMBERS(ModelBlockArray, PltxArray);
GAVRONA_EXPORT_COPY_MEMBERS(PaletteEntryArray, PltxArray);
GAVRONA_EXPORT_COPY_MEMBERS(PlaneArray, PltxArray);
GAVRONA_EXPORT_COPY_MEMBERS(PyramidInfoArray, PltxArray);
GAVRONA_EXPORT_COPY_MEMBERS(QuaternionArray, PltxArray);
GAVRONA_EXPORT_COPY_MEMBERS(RasterBandInfoArray, PltxArray);
GAVRONA_EXPORT_COPY_MEMBERS(RasterInfoArray, PltxArray);
GAVRONA_EXPORT_COPY_MEMBERS(SegmentParamArray, PltxArray);
GAVRONA_EXPORT_COPY_MEMBERS(SortRenderObjectArray, PltxArray);
GAVRONA_EXPORT_COPY_MEMBERS(SubmeshLODInfoArray, PltxArray);
GAVRONA_EXPORT_COPY_MEMBERS(SymPointArray, PltxArray);
GAVRONA_EXPORT_COPY_MEMBERS(TileStorageLevelArray, PltxArray);
GAVRONA_EXPORT_COPY_MEMBERS(UserFieldInfoArray, PltxArray);

// Arrays of engine records whose further members the engine calls.
namespace
{
using DownloadRequestArray = PLTX::PltxArray<QZR::QZGeoSpatialDownloadRequest>;
using DynModelLODInfoArray = PLTX::PltxArray<QZR::QZDynModelLODInfo>;
using ImagePaletteEntryArray = PLTX::PltxArray<QZImagePaletteEntry>;
using SubTextArray = PLTX::PltxArray<QZR::QZSubText>;
using SubText3DArray = PLTX::PltxArray<QZR::QZSubText3D>;
} // namespace

GAVRONA_EXPORT_COPY_MEMBERS(DownloadRequestArray, PltxArray);
template uint32_t DownloadRequestArray::GetSize() const;
template QZR::QZGeoSpatialDownloadRequest& DownloadRequestArray::operator[](uint32_t);
template const QZR::QZGeoSpatialDownloadRequest& DownloadRequestArray::operator[](uint32_t) const;

template DynModelLODInfoArray::PltxArray();
GAVRONA_EXPORT_COPY_MEMBERS(DynModelLODInfoArray, PltxArray);
template void DynModelLODInfoArray::FreeExtra();
template void DynModelLODInfoArray::RemoveAll();

template ImagePaletteEntryArray::PltxArray();
GAVRONA_EXPORT_COPY_MEMBERS(ImagePaletteEntryArray, PltxArray);

GAVRONA_EXPORT_COPY_MEMBERS(SubTextArray, PltxArray);
template QZR::QZSubText& SubTextArray::operator[](uint32_t);
template const QZR::QZSubText& SubTextArray::operator[](uint32_t) const;

GAVRONA_EXPORT_COPY_MEMBERS(SubText3DArray, PltxArray);
template QZR::QZSubText3D& SubText3DArray::operator[](uint32_t);
template const QZR::QZSubText3D& SubText3DArray::operator[](uint32_t) const;
