#pragma once

#include <KoSymbol/QZMarkerSymbolLib.h>
#include <pugixml.hpp>

namespace QZR
{
/// Reads the marker symbols of a line symbol library file.
struct MarkerSymbolXml
{
    /// Reads the "Marker" children of the node (id, origin, marker3D; "Stroke" children with
    /// type, tilingU, tilingV and points as blank-separated shorts) into the library, replacing
    /// what it had.
    static void Read(const pugi::xml_node& node, QZMarkerSymbolLib& library);
};

} // namespace QZR
