// The exported lists.
#include "ExportedContainers.h"

#include <KoBase/PltxUnicodeString.h>
#include <KoMapServiceStub/QZMapDownloadRequest.h>
#include <KoNetToolkit/QZGeoSpatialDownloadRequest.h>
#include <KoRender/QZTerrainManager.h>
#include <boost/shared_ptr.hpp>

// Only declared here; boost::shared_ptr of them can be stored, copied and destroyed without the
// full type, because the deleter is bound where each pointer was first made.
class VXLayer3D;
class VXTerrainLayer;

// Explicit instantiation of the whole class compiles every non-template member of each list here,
// so each element type must meet what every member needs.
template class PLTX::PltxList<unsigned int>;
template class PLTX::PltxList<PLTX::PltxUnicodeString>;
template class PLTX::PltxList<QZR::EditGeometry3D*>;
template class PLTX::PltxList<QZR::QZLayer3D*>;
template class PLTX::PltxList<QZR::QZListener*>;
template class PLTX::PltxList<QZR::QZRenderObject*>;
template class PLTX::PltxList<QZR::QZTerrainAccessor*>;
template class PLTX::PltxList<QZR::QZTerrainTileCacheEntry*>;
template class PLTX::PltxList<boost::shared_ptr<VXLayer3D>>;
template class PLTX::PltxList<boost::shared_ptr<VXTerrainLayer>>;

namespace
{
using DownloadRequestList = PLTX::PltxList<QZR::QZGeoSpatialDownloadRequest>;
using MapDownloadRequestList = PLTX::PltxList<QZR::QZMapDownloadRequest>;
using TerrainTypeList = PLTX::PltxList<QZR::QZTerrainManager::TerrainType>;
} // namespace

// Lists of download requests the engine only keeps and passes along.
GAVRONA_EXPORT_COPY_MEMBERS(DownloadRequestList, PltxList);
GAVRONA_EXPORT_COPY_MEMBERS(MapDownloadRequestList, PltxList);

// The terrain manager's type list, kept in step with its accessor list.
GAVRONA_EXPORT_COPY_MEMBERS(TerrainTypeList, PltxList);
// Only these members of the type list are instantiated on top of the macro. The const and
// non-const overloads of GetHeadPosition and GetNext are separate functions, so both are named for
// callers holding either kind of list.
template TerrainTypeList::POSITION
TerrainTypeList::AddTail(const QZR::QZTerrainManager::TerrainType&);
template TerrainTypeList::POSITION TerrainTypeList::GetHeadPosition();
template TerrainTypeList::POSITION TerrainTypeList::GetHeadPosition() const;
template QZR::QZTerrainManager::TerrainType& TerrainTypeList::GetNext(TerrainTypeList::POSITION&);
template const QZR::QZTerrainManager::TerrainType&
TerrainTypeList::GetNext(TerrainTypeList::POSITION&) const;
template void TerrainTypeList::RemoveAt(TerrainTypeList::POSITION&);
template void TerrainTypeList::SetAt(const TerrainTypeList::POSITION&,
                                     const QZR::QZTerrainManager::TerrainType&);
