/*
 * Reads fill symbols and their material fills from an XML file into a map by identifier, and keeps
 * a process-wide, mutex-guarded set of material names. LoadFromFile builds each symbol by value
 * and copies it into the map; bases hold their fill through a shared pointer, so those copies
 * share one fill object.
 */
#include <KoSymbol/QZFillSymbolLib.h>
#include <pugixml.hpp>
#include <sstream>

namespace QZR
{
const QZFillSymbolBase* QZFillSymbol::GetFillSymbolBaseAt(int index) const
{
    if (index < 0 || index >= GetCountOfFillBase())
        return nullptr;
    // The pointer points into the symbol held in the map, so a later load that clears or replaces
    // that symbol invalidates it.
    return &m_bases[static_cast<size_t>(index)];
}

QZFillSymbolLib::QZFillSymbolLib() = default;

QZFillSymbolLib::~QZFillSymbolLib() = default;

bool QZFillSymbolLib::LoadFromFile(const PLTX::PltxUnicodeString& path)
{
    pugi::xml_document document;
    if (!document.load_file(path.ToStd().c_str()))
        return false;
    const pugi::xml_node root = document.child("FillSymbolLib");
    if (!root)
        return false;
    // Clearing only after the file and its root have been checked leaves the old symbols in place
    // when loading fails.
    m_symbols.clear();
    for (pugi::xml_node node : root.children("FillSymbol"))
    {
        QZFillSymbol symbol;
        symbol.m_id = node.attribute("id").as_int();
        for (pugi::xml_node baseNode : node.children("FillBase"))
        {
            QZFillSymbolBase base;
            if (pugi::xml_node fillNode = baseNode.child("MaterialFill"))
            {
                auto fill = std::make_shared<QZMaterialSymFill>();
                fill->m_material.m_name =
                    PLTX::PltxUnicodeString(fillNode.attribute("name").as_string());
                fill->m_material.m_type = fillNode.attribute("type").as_int();
                std::istringstream images(fillNode.attribute("images").as_string());
                std::string image;
                // Empty pieces are skipped: "a.png;;b.png;" gives two images.
                while (std::getline(images, image, ';'))
                {
                    if (!image.empty())
                        fill->m_images.emplace_back(image.c_str());
                }
                base.m_fill = fill;
            }
            symbol.m_bases.push_back(base);
        }
        // A later symbol with the same id overwrites an earlier one.
        m_symbols[symbol.m_id] = symbol;
    }
    return true;
}

const QZFillSymbol* QZFillSymbolLib::GetSymbolByID(int id) const
{
    const auto it = m_symbols.find(id);
    return it == m_symbols.end() ? nullptr : &it->second;
}

QZMaterialScriptManager& QZMaterialScriptManager::GetSingleton()
{
    static QZMaterialScriptManager manager;
    return manager;
}

bool QZMaterialScriptManager::IsExists(const PLTX::PltxUnicodeString& name) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_names.count(name) != 0;
}

void QZMaterialScriptManager::AddMaterial(const QZMaterial3D& material)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // A set insert leaves an existing name alone; only names are kept, not the material's type.
    m_names.insert(material.GetName());
}

void QZMaterialScriptManager::Clear()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_names.clear();
}

} // namespace QZR
