// The container instances the plug-in compiles and exports for the engine libraries and for
// its own collections. Instances over engine pointer types need only the declarations; value
// types come from their engine headers. Whole-class instances export every member; the
// member-by-member instances below export exactly the members the engine calls.
#include <KoBase/PltxArray.h>
#include <KoBase/PltxDict.h>
#include <KoBase/PltxList.h>
#include <KoBase/PltxPoint.h>
#include <KoBase/PltxPoint2D.h>
#include <KoBase/PltxPoint3D.h>
#include <KoBase/PltxRect.h>
#include <KoBase/PltxRect2D.h>
#include <KoBase/PltxUnicodeString.h>
#include <KoBase/PltxVariant.h>
#include <KoBase3D/QZAnimationKey.h>
#include <KoBase3D/QZMatrix4d.h>
#include <KoBase3D/QZQuaternion4d.h>
#include <KoBase3D/QZVector3d.h>
#include <KoBase3D/QZVector4d.h>
#include <KoElement/PltxFeature.h>
#include <KoElement/PltxFieldInfo.h>
#include <KoGeometry3D/QZSubText3D.h>
#include <KoMapServiceStub/QZMapDownloadRequest.h>
#include <KoNetToolkit/QZGeoSpatialDownloadRequest.h>
#include <KoScene/FlyCameraState.h>
#include <KoTheme3DBase/QZ3DGraphItem.h>
#include <KoToolkit/QZColorValue3D.h>
#include <KoToolkit/QZHash.h>
#include <boost/shared_ptr.hpp>
#include <cstdint>
#include <utility>

namespace QZR
{
// Engine classes used here only as pointer element types; a pointer to an incomplete class is
// itself a complete type, so a declaration is enough for those instances, while a class also used
// by value, such as QZAnimationKey, still comes from its header.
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
class QZMesh;
class QZNode;
class QZNodeAnimationListener;
class QZOverlayImage;
class QZParticleEffect;
class QZPass;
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
// Declared with the struct key: on MSVC the class key is part of a type's decorated name, so it
// has to match the key of the type's own definition, or the exported symbols name a different
// type.
struct _RotationItem;
} // namespace QZR

// The plug-in's scripting classes appear only inside boost::shared_ptr; copying, assigning and
// destroying a shared_ptr need no definition of the pointee, because its deleter is bound where
// the owning pointer is created.
class VXFeature3D;
class VXGeometry;
class VXLayer3D;
class VXLayer3DServiceInfo;
class VXSceneServiceInfo;
class VXTerrainLayer;
class VXTheme3DGraphItem;
class VXTheme3DRangeItem;
class VXTheme3DUniqueItem;

// Arrays of plain values, engine values and arrays.
template class PLTX::PltxArray<float>;
// A whole-class instance defines only those non-template members already defined in the included
// headers at this point, and each of them has to compile for the element type; member templates,
// and members defined elsewhere, are not exported by it.
template class PLTX::PltxArray<double>;
template class PLTX::PltxArray<int>;
template class PLTX::PltxArray<unsigned char>;
template class PLTX::PltxArray<unsigned short>;
template class PLTX::PltxArray<unsigned int>;
// uint64_t is an alias, so a second line naming its underlying type under another spelling would
// instantiate the same class twice, which the language forbids within one program.
template class PLTX::PltxArray<uint64_t>;
template class PLTX::PltxArray<void*>;
template class PLTX::PltxArray<unsigned char*>;
template class PLTX::PltxArray<std::pair<int, int>>;
template class PLTX::PltxArray<PLTX::PltxPoint>;
template class PLTX::PltxArray<PLTX::PltxRect>;
template class PLTX::PltxArray<PLTX::PltxRect2D>;
template class PLTX::PltxArray<PLTX::PltxPoint2D>;
template class PLTX::PltxArray<PLTX::PltxPoint3D>;
template class PLTX::PltxArray<PLTX::PltxUnicodeString>;
template class PLTX::PltxArray<PLTX::PltxVariant>;
template class PLTX::PltxArray<PLTX::PltxFieldInfo>;
// Names a type nested in PltxFeature, so this needs the full PltxFeature definition from its
// header and not a declaration.
template class PLTX::PltxArray<PLTX::PltxFeature::PltxFieldDefine>;
// An outer array's members use the inner array's members, which are implicitly instantiated here
// where needed; the inner arrays also have their own explicit instances in this file, and an
// explicit instance after an implicit one is allowed.
template class PLTX::PltxArray<PLTX::PltxArray<PLTX::PltxPoint3D>>;
template class PLTX::PltxArray<PLTX::PltxArray<QZR::QZLayer3D*>>;
template class PLTX::PltxArray<PLTX::PltxArray<QZR::QZTextureImage*>>;
// QZAnimationKey is instantiated by value here and by pointer in the pointer group; these are two
// distinct classes, each instantiated once.
template class PLTX::PltxArray<QZR::QZAnimationKey>;
template class PLTX::PltxArray<QZR::QZMatrix4d>;
template class PLTX::PltxArray<QZR::QZVector3d>;
template class PLTX::PltxArray<QZR::QZVector4d>;
template class PLTX::PltxArray<QZR::FlyCameraState>;
template class PLTX::PltxArray<QZR::FlyRotationOptions>;
template class PLTX::PltxArray<QZR::QZ3DGraphItem>;

// Arrays of engine pointers.
template class PLTX::PltxArray<QZR::_RotationItem*>;
// A new engine pointer type needs both a declaration in the QZR block above and a line here;
// instantiating the same type twice in the program is ill-formed, and across files it may go
// undiagnosed.
template class PLTX::PltxArray<QZR::Line3DSymStrokeParam*>;
template class PLTX::PltxArray<QZR::LineSymbolModelBaseParam*>;
template class PLTX::PltxArray<QZR::LineSymbolSectionBaseParam*>;
template class PLTX::PltxArray<QZR::QZAnimationKey*>;
template class PLTX::PltxArray<QZR::QZCell*>;
template class PLTX::PltxArray<QZR::QZCurl*>;
template class PLTX::PltxArray<QZR::QZEntity*>;
template class PLTX::PltxArray<QZR::QZEntityPagedLOD*>;
template class PLTX::PltxArray<QZR::QZFileParseDefine*>;
template class PLTX::PltxArray<QZR::QZFillSymbolBase*>;
template class PLTX::PltxArray<QZR::QZFlyRoute*>;
template class PLTX::PltxArray<QZR::QZFlyRouteStop*>;
template class PLTX::PltxArray<QZR::QZGeometry*>;
template class PLTX::PltxArray<QZR::QZGeometryDefine*>;
template class PLTX::PltxArray<QZR::QZGlobalBatch*>;
template class PLTX::PltxArray<QZR::QZGlobalGridTile*>;
template class PLTX::PltxArray<QZR::QZImageData*>;
template class PLTX::PltxArray<QZR::QZImageGridTile*>;
template class PLTX::PltxArray<QZR::QZIndexPackage*>;
template class PLTX::PltxArray<QZR::QZInstancing*>;
template class PLTX::PltxArray<QZR::QZIODataRequest*>;
template class PLTX::PltxArray<QZR::QZKeyFrame*>;
template class PLTX::PltxArray<QZR::QZLayer3D*>;
template class PLTX::PltxArray<QZR::QZLimitBody*>;
template class PLTX::PltxArray<QZR::QZLineSymbolBase*>;
template class PLTX::PltxArray<QZR::QZMapDownloadThread*>;
template class PLTX::PltxArray<QZR::QZMarkerSymStroke*>;
template class PLTX::PltxArray<QZR::QZMaterial*>;
template class PLTX::PltxArray<QZR::QZMaterial3D*>;
template class PLTX::PltxArray<QZR::QZMatrix4d*>;
template class PLTX::PltxArray<QZR::QZMesh*>;
template class PLTX::PltxArray<QZR::QZNode*>;
template class PLTX::PltxArray<QZR::QZNodeAnimationListener*>;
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
template class PLTX::PltxArray<QZR::QZScene3D*>;
template class PLTX::PltxArray<QZR::QZStaticGeometry*>;
template class PLTX::PltxArray<QZR::QZSymbolGroup*>;
template class PLTX::PltxArray<QZR::QZTexture*>;
template class PLTX::PltxArray<QZR::QZTextureData*>;
template class PLTX::PltxArray<QZR::QZTextureImage*>;
template class PLTX::PltxArray<QZR::QZTexturePackage*>;
template class PLTX::PltxArray<QZR::QZTheme3D*>;
template class PLTX::PltxArray<QZR::QZTheme3DItem*>;
template class PLTX::PltxArray<QZR::QZThreadEx*>;
template class PLTX::PltxArray<QZR::QZTINTerrainTile*>;
template class PLTX::PltxArray<QZR::QZVertexIndexPackage*>;
template class PLTX::PltxArray<QZR::QZVolumeTextureBlock*>;
template class PLTX::PltxArray<QZR::QZVolumeTile*>;
// A pair of pointers is a complete type even though QZRenderFeature is only declared, so no engine
// header is needed for it.
template class PLTX::PltxArray<std::pair<QZR::QZRenderFeature*, QZR::QZRenderFeature*>>;

// Arrays of the plug-in's own scripting objects.
template class PLTX::PltxArray<boost::shared_ptr<VXFeature3D>>;
// Elements are boost::shared_ptr values, so an object stays alive while any holder, this array or
// another, still has a shared_ptr to it.
template class PLTX::PltxArray<boost::shared_ptr<VXGeometry>>;
template class PLTX::PltxArray<boost::shared_ptr<VXLayer3DServiceInfo>>;
template class PLTX::PltxArray<boost::shared_ptr<VXSceneServiceInfo>>;
template class PLTX::PltxArray<boost::shared_ptr<VXTheme3DGraphItem>>;
template class PLTX::PltxArray<boost::shared_ptr<VXTheme3DRangeItem>>;
template class PLTX::PltxArray<boost::shared_ptr<VXTheme3DUniqueItem>>;

// Lists.
template class PLTX::PltxList<unsigned int>;
// A list and an array of the same element type are separate classes, so PltxArray<QZLayer3D*> and
// PltxList<QZLayer3D*> each need their own line.
template class PLTX::PltxList<PLTX::PltxUnicodeString>;
template class PLTX::PltxList<QZR::EditGeometry3D*>;
template class PLTX::PltxList<QZR::QZLayer3D*>;
template class PLTX::PltxList<QZR::QZListener*>;
template class PLTX::PltxList<QZR::QZRenderObject*>;
template class PLTX::PltxList<QZR::QZTerrainAccessor*>;
template class PLTX::PltxList<QZR::QZTerrainTileCacheEntry*>;
template class PLTX::PltxList<boost::shared_ptr<VXLayer3D>>;
template class PLTX::PltxList<boost::shared_ptr<VXTerrainLayer>>;

// Dictionaries.
template class PLTX::PltxDict<int, int>;
// A whole-class dictionary instance compiles all its members for both the key type and the value
// type, so whatever its lookup members do with a key has to compile for that key type.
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
// The value is itself an array of pointers, which has its own explicit instance in the pointer
// group above.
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
// QZHash over void* is a different class from a QZHash over any typed pointer; each pointer type
// that is wanted needs its own line.
template class QZR::QZHash<void*>;

namespace
{
using ColorArray = PLTX::PltxArray<QZR::QZColorValue3D>;
using QuaternionArray = PLTX::PltxArray<QZR::QZQuaternion4d>;
using SubText3DArray = PLTX::PltxArray<QZR::QZSubText3D>;
using DownloadRequestArray = PLTX::PltxArray<QZR::QZGeoSpatialDownloadRequest>;
using DownloadRequestList = PLTX::PltxList<QZR::QZGeoSpatialDownloadRequest>;
using MapDownloadRequestList = PLTX::PltxList<QZR::QZMapDownloadRequest>;
using BitmapStrokeDict = PLTX::PltxDict<int, QZR::QZBitmapStroke*>;
using ColorDict = PLTX::PltxDict<PLTX::PltxUnicodeString, QZR::QZColorValue3D>;
} // namespace

// Arrays that export only some of their members.
template ColorArray::PltxArray(const ColorArray&);
// Only the listed members are defined by these lines; any other member, the default constructor
// included, is not exported by them, and each line has to match a declared member's signature
// exactly or the compiler rejects it.
template ColorArray& ColorArray::operator=(const ColorArray&);
template ColorArray::~PltxArray();

// The same three members as ColorArray; a whole-class instance of QuaternionArray as well would
// define these members a second time.
template QuaternionArray::PltxArray(const QuaternionArray&);
template QuaternionArray& QuaternionArray::operator=(const QuaternionArray&);
template QuaternionArray::~PltxArray();

template SubText3DArray::PltxArray(const SubText3DArray&);
template SubText3DArray& SubText3DArray::operator=(const SubText3DArray&);
template SubText3DArray::~PltxArray();
// The non-const and const operator[] are separate members, so each needs its own line, and the
// uint32_t parameter has to match the declared one.
template QZR::QZSubText3D& SubText3DArray::operator[](uint32_t);
template const QZR::QZSubText3D& SubText3DArray::operator[](uint32_t) const;

template DownloadRequestArray::PltxArray(const DownloadRequestArray&);
template DownloadRequestArray& DownloadRequestArray::operator=(const DownloadRequestArray&);
template DownloadRequestArray::~PltxArray();
// GetSize is exported only for download request arrays; together with both forms of operator[] it
// lets a caller walk the array by index.
template uint32_t DownloadRequestArray::GetSize() const;
template QZR::QZGeoSpatialDownloadRequest& DownloadRequestArray::operator[](uint32_t);
template const QZR::QZGeoSpatialDownloadRequest& DownloadRequestArray::operator[](uint32_t) const;

// Lists that export only their copy, assignment and destruction.
template DownloadRequestList::PltxList(const DownloadRequestList&);
template DownloadRequestList& DownloadRequestList::operator=(const DownloadRequestList&);
template DownloadRequestList::~PltxList();

// The map download request list is a separate class from the geospatial one, so it needs its own
// three lines.
template MapDownloadRequestList::PltxList(const MapDownloadRequestList&);
template MapDownloadRequestList& MapDownloadRequestList::operator=(const MapDownloadRequestList&);
template MapDownloadRequestList::~PltxList();

// Dictionaries that export only their copy, assignment and destruction.
template BitmapStrokeDict::PltxDict(const BitmapStrokeDict&);
// This dictionary holds QZBitmapStroke pointers, which need only the forward declaration, while
// ColorDict stores colours by value and relies on the included colour header.
template BitmapStrokeDict& BitmapStrokeDict::operator=(const BitmapStrokeDict&);
template BitmapStrokeDict::~PltxDict();

// Exporting another ColorDict member means adding another line like these; a whole-class instance
// of ColorDict as well would define these three a second time.
template ColorDict::PltxDict(const ColorDict&);
template ColorDict& ColorDict::operator=(const ColorDict&);
template ColorDict::~PltxDict();
