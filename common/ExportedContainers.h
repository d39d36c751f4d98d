// What the translation units that export the plug-in's container instances share: the engine
// classes that appear only as pointer elements (a declaration is all such an instance needs) and
// the helpers that export some of an instance's members. Whole-class instances export every
// member; the member-by-member instances export exactly the members the engine calls.
#pragma once

#include <KoBase/PltxArray.h>
#include <KoBase/PltxDict.h>
#include <KoBase/PltxList.h>

namespace QZR
{
class EditGeometry3D;
class LineSymbolModelBaseParam;
class LineSymbolSectionBaseParam;
class Line3DSymStrokeParam;
class QZAnimationCurve;
class QZAnimationKey;
class QZBitmapStroke;
class QZByteArray;
class QZCameraWorld;
class QZCell;
class QZCurl;
class QZEntity;
class QZEntityPagedLOD;
class QZFileParseDefine;
class QZFillSymbolBase;
class QZFlyRoute;
class QZFlyRouteStop;
class QZGeometry;
class QZGeometryDefine;
class QZGlobalBatch;
class QZGlobalGridTile;
class QZGpuProgram;
class QZImageData;
class QZImageGridTile;
class QZIndexPackage;
class QZInstanceLineSymParam;
class QZInstanceModelSym;
class QZInstancing;
class QZIODataRequest;
class QZKeyFrame;
class QZLayer3D;
class QZLimitBody;
class QZLineSymbolBase;
class QZListener;
class QZMapDownloadThread;
class QZMarkerSymStroke;
class QZMaterial;
class QZMaterial3D;
class QZMatrix4d;
class QZMesh;
class QZNode;
class QZNodeAnimationListener;
class QZOverlayImage;
class QZParticleEffect;
struct QZPass;
class QZPipeNodeTile;
class QZRenderEntityPagedLOD;
class QZRenderFeature;
class QZRenderGridTile;
class QZRenderObject;
class QZRenderOperation;
class QZRenderOperation3D;
class QZRenderOperationGeometry;
class QZRenderTarget;
class QZRenderTINTerrainTile;
class QZRenderVectorTile;
class QZScene3D;
class QZStaticGeometry;
class QZSymbol;
class QZSymbolGroup;
class QZTerrainAccessor;
class QZTerrainTileCacheEntry;
class QZTextCodec;
class QZTexture;
class QZTextureData;
class QZTextureImage;
class QZTexturePackage;
class QZTheme3D;
class QZTheme3DItem;
class QZThreadEx;
class QZTINTerrainTile;
class QZVertexIndexPackage;
class QZViewport;
class QZVolumeTextureBlock;
class QZVolumeTile;
class QZWMTSParams;
struct _RotationItem;
} // namespace QZR

// Exports the copy constructor, the assignment and the destructor of `Instance`, one PltxArray,
// PltxList or PltxDict instance (an alias where its name holds a comma) of the template
// `Template`: all the engine calls on a container it only keeps and passes along.
#define GAVRONA_EXPORT_COPY_MEMBERS(Instance, Template)                                            \
    template Instance::Template(const Instance&);                                                  \
    template Instance& Instance::operator=(const Instance&);                                       \
    template Instance::~Template()
