#include <KoRender/QZContourMap.h>

namespace QZR
{
// Makes a terrain map named "ContourMap_" plus its object serial.
QZContourMap::QZContourMap() : QZTerrainMap("ContourMap") {}

QZContourMap::~QZContourMap() = default;

} // namespace QZR
