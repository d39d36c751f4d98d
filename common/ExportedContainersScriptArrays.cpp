// The exported arrays of the plug-in's own scripting objects, held by shared pointer.
#include "ExportedContainers.h"

#include <boost/shared_ptr.hpp>

class VXFeature3D;
class VXGeometry;
class VXLayer3DServiceInfo;
class VXSceneServiceInfo;
class VXTheme3DGraphItem;
class VXTheme3DRangeItem;
class VXTheme3DUniqueItem;

template class PLTX::PltxArray<boost::shared_ptr<VXFeature3D>>;
template class PLTX::PltxArray<boost::shared_ptr<VXGeometry>>;
template class PLTX::PltxArray<boost::shared_ptr<VXLayer3DServiceInfo>>;
template class PLTX::PltxArray<boost::shared_ptr<VXSceneServiceInfo>>;
template class PLTX::PltxArray<boost::shared_ptr<VXTheme3DGraphItem>>;
template class PLTX::PltxArray<boost::shared_ptr<VXTheme3DRangeItem>>;
template class PLTX::PltxArray<boost::shared_ptr<VXTheme3DUniqueItem>>;
