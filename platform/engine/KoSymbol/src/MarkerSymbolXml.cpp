/*
 * Fills a marker symbol library from the "Marker" elements under one XML node;
 * QZLineSymbolLib::LoadFromFile calls it with its root after reading the line symbols.
 */
#include "MarkerSymbolXml.h"

#include <sstream>

namespace QZR
{
void MarkerSymbolXml::Read(const pugi::xml_node& node, QZMarkerSymbolLib& library)
{
    // Emptied first, so a node without markers leaves the library empty.
    library.m_symbols.clear();
    for (pugi::xml_node marker : node.children("Marker"))
    {
        auto symbol = std::make_unique<QZMarkerSymParam>();
        symbol->m_id = marker.attribute("id").as_int();
        symbol->m_marker3D = marker.attribute("marker3D").as_bool();
        symbol->m_origin = static_cast<int16_t>(marker.attribute("origin").as_int());
        for (pugi::xml_node strokeNode : marker.children("Stroke"))
        {
            auto* stroke = new QZMarkerSymStroke();
            stroke->m_type = strokeNode.attribute("type").as_int();
            stroke->m_tilingU = strokeNode.attribute("tilingU").as_float(1.0f);
            stroke->m_tilingV = strokeNode.attribute("tilingV").as_float(1.0f);
            std::istringstream points(strokeNode.attribute("points").as_string());
            int point = 0;
            // Reading stops at the first token that is not an integer: "3 7 x 9" gives 3 and 7.
            while (points >> point)
                stroke->m_points.push_back(static_cast<int16_t>(point));
            symbol->m_strokes.Add(stroke);
        }
        const int id = symbol->m_id;
        // A later marker with the same id replaces the earlier one, which is freed with its
        // strokes.
        library.m_symbols[id] = std::move(symbol);
    }
}

} // namespace QZR
