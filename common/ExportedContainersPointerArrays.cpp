// The exported arrays of the other engine pointers: scenes, layers, geometries, symbols, flights,
// animations, threads and downloads. The arrays never own what they point to.
#include "ExportedContainers.h"

template class PLTX::PltxArray<QZR::_RotationItem*>;
template class PLTX::PltxArray<QZR::Line3DSymStrokeParam*>;
template class PLTX::PltxArray<QZR::LineSymbolModelBaseParam*>;
template class PLTX::PltxArray<QZR::LineSymbolSectionBaseParam*>;
template class PLTX::PltxArray<QZR::QZAnimationKey*>;
template class PLTX::PltxArray<QZR::QZCurl*>;
template class PLTX::PltxArray<QZR::QZFileParseDefine*>;
template class PLTX::PltxArray<QZR::QZFillSymbolBase*>;
template class PLTX::PltxArray<QZR::QZFlyRoute*>;
template class PLTX::PltxArray<QZR::QZFlyRouteStop*>;
template class PLTX::PltxArray<QZR::QZGeometry*>;
template class PLTX::PltxArray<QZR::QZGeometryDefine*>;
template class PLTX::PltxArray<QZR::QZIODataRequest*>;
template class PLTX::PltxArray<QZR::QZKeyFrame*>;
template class PLTX::PltxArray<QZR::QZLayer3D*>;
template class PLTX::PltxArray<QZR::QZLimitBody*>;
template class PLTX::PltxArray<QZR::QZLineSymbolBase*>;
template class PLTX::PltxArray<QZR::QZMapDownloadThread*>;
template class PLTX::PltxArray<QZR::QZMarkerSymStroke*>;
template class PLTX::PltxArray<QZR::QZMatrix4d*>;
template class PLTX::PltxArray<QZR::QZNode*>;
template class PLTX::PltxArray<QZR::QZNodeAnimationListener*>;
template class PLTX::PltxArray<QZR::QZScene3D*>;
template class PLTX::PltxArray<QZR::QZSymbolGroup*>;
template class PLTX::PltxArray<QZR::QZTheme3D*>;
template class PLTX::PltxArray<QZR::QZTheme3DItem*>;
template class PLTX::PltxArray<QZR::QZThreadEx*>;
