/*
 * Reads a line symbol library file: line symbols with their bases and optional ribbon trails go
 * into a map by identifier, and the marker symbols under the same root go into the marker library
 * created with the object. Symbols and bases are owned through unique pointers, so pointers to
 * them live until the next successful load replaces them.
 */
#include "MarkerSymbolXml.h"

#include <KoSymbol/QZLineSymbolLib.h>
#include <KoSymbol/QZMarkerSymbolLib.h>
#include <pugixml.hpp>
#include <sstream>

namespace QZR
{
QZLineSymbolBase* QZLineSymbol::GetLineBaseAt(int index) const
{
    if (index < 0 || index >= GetCountOfLineBase())
        return nullptr;
    return m_bases[static_cast<size_t>(index)].get();
}

// Creating the marker library here is what keeps GetMarkerSymLib from ever returning null.
QZLineSymbolLib::QZLineSymbolLib() : m_markers(std::make_unique<QZMarkerSymbolLib>()) {}

QZLineSymbolLib::~QZLineSymbolLib() = default;

bool QZLineSymbolLib::LoadFromFile(const PLTX::PltxUnicodeString& path)
{
    pugi::xml_document document;
    if (!document.load_file(path.ToStd().c_str()))
        return false;
    const pugi::xml_node root = document.child("LineSymbolLib");
    if (!root)
        return false;
    // Reached only after the file and root have been checked, so a failed load leaves both symbols
    // and markers as they were.
    m_symbols.clear();
    for (pugi::xml_node node : root.children("LineSymbol"))
    {
        auto symbol = std::make_unique<QZLineSymbol>();
        symbol->m_id = node.attribute("id").as_int();
        symbol->m_type = node.attribute("type").as_int();
        for (pugi::xml_node baseNode : node.children("LineBase"))
        {
            auto base = std::make_unique<QZLineSymbolBase>();
            base->m_code = baseNode.attribute("code").as_int();
            // A trail attribute, even an empty one, gives the base a trail; a missing images
            // attribute gives no images.
            if (baseNode.attribute("trail"))
            {
                base->m_trail = std::make_unique<QZRibbonTrailSymLine>();
                base->m_trail->m_trail =
                    PLTX::PltxUnicodeString(baseNode.attribute("trail").as_string());
                std::istringstream images(baseNode.attribute("images").as_string());
                std::string image;
                while (std::getline(images, image, ';'))
                {
                    if (!image.empty())
                        base->m_trail->m_images.emplace_back(image.c_str());
                }
            }
            symbol->m_bases.push_back(std::move(base));
        }
        const int id = symbol->m_id;
        // With duplicate ids the later symbol wins.
        m_symbols[id] = std::move(symbol);
    }
    MarkerSymbolXml::Read(root, *m_markers);
    return true;
}

QZLineSymbol* QZLineSymbolLib::GetSymbolByID(int id) const
{
    const auto it = m_symbols.find(id);
    return it == m_symbols.end() ? nullptr : it->second.get();
}

} // namespace QZR
