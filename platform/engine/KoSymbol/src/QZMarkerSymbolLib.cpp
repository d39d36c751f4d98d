#include <KoSymbol/QZMarkerSymbolLib.h>
#include <pugixml.hpp>
#include <sstream>

namespace QZR
{
int16_t QZMarkerSymStroke::GetAt(int index) const
{
    if (index < 0 || index >= GetCountOfPoints())
        return 0;
    return m_points[static_cast<size_t>(index)];
}

QZMarkerSymParam::~QZMarkerSymParam()
{
    for (uint32_t i = 0; i < m_strokes.GetSize(); ++i)
        delete m_strokes[i];
}

void QZMarkerSymParam::ShortPointToBytePoint(int16_t point, unsigned char bytes[2])
{
    const auto value = static_cast<uint16_t>(point);
    bytes[0] = static_cast<unsigned char>(value & 0xFF);
    bytes[1] = static_cast<unsigned char>(value >> 8);
}

QZMarkerSymbolLib::QZMarkerSymbolLib() = default;

QZMarkerSymbolLib::~QZMarkerSymbolLib() = default;

QZMarkerSymParam* QZMarkerSymbolLib::GetSymbolByID(int id) const
{
    const auto it = m_symbols.find(id);
    return it == m_symbols.end() ? nullptr : it->second.get();
}

void QZMarkerSymbolLib::Read(const pugi::xml_node& node)
{
    m_symbols.clear();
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
            while (points >> point)
                stroke->m_points.push_back(static_cast<int16_t>(point));
            symbol->m_strokes.Add(stroke);
        }
        const int id = symbol->m_id;
        m_symbols[id] = std::move(symbol);
    }
}

} // namespace QZR
