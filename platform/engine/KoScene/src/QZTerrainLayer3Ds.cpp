#include <KoScene/QZTerrainLayer3Ds.h>

namespace QZR
{
QZTerrainLayer3Ds::QZTerrainLayer3Ds() = default;

QZTerrainLayer3Ds::~QZTerrainLayer3Ds() = default;

} // namespace QZR
