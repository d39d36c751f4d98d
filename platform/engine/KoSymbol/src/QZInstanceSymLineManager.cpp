/*
 * Reads texture paths into materials, and keeps instanced 3D line parameter sets by key in a
 * process-wide map that owns each set; sections own their strokes and sets own their sections
 * through raw pointers deleted in the destructors.
 */
#include <KoSymbol/QZInstanceSymLineManager.h>
#include <pugixml.hpp>

namespace QZR
{
bool LoadMaterialFile(QZMaterial& material, const PLTX::PltxUnicodeString& path)
{
    pugi::xml_document document;
    if (!document.load_file(path.ToStd().c_str()))
        return false;
    const pugi::xml_node root = document.child("Material");
    if (!root)
        return false;
    // Textures are appended without clearing the material; one without a path attribute adds an
    // empty path.
    for (pugi::xml_node texture : root.children("Texture"))
    {
        PLTX::PltxUnicodeString texturePath;
        texturePath.FromStd(texture.attribute("path").as_string());
        material.AddTexturePath(texturePath);
    }
    return true;
}

LineSymbolSectionBaseParam::~LineSymbolSectionBaseParam()
{
    for (uint32_t i = 0; i < m_strokes.GetSize(); ++i)
        delete m_strokes[i];
}

QZInstanceLineSymParam::~QZInstanceLineSymParam()
{
    for (uint32_t i = 0; i < m_sections.GetSize(); ++i)
        delete m_sections[i];
}

QZInstanceSymLineManager& QZInstanceSymLineManager::GetSingleton()
{
    static QZInstanceSymLineManager manager;
    return manager;
}

QZInstanceLineSymParam*
QZInstanceSymLineManager::GetLineSymParam(const PLTX::PltxUnicodeString& key) const
{
    const auto it = m_sets.find(key);
    return it == m_sets.end() ? nullptr : it->second.get();
}

QZInstanceLineSymParam* QZInstanceSymLineManager::Create(const PLTX::PltxUnicodeString& key)
{
    // Replacing a set frees it and its sections, so pointers earlier returned for the key no
    // longer point to live data.
    auto& set = m_sets[key];
    set = std::make_unique<QZInstanceLineSymParam>();
    return set.get();
}

void QZInstanceSymLineManager::Remove(const PLTX::PltxUnicodeString& key)
{
    // The mutex is recursive, so this also works while the caller holds Lock.
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    m_sets.erase(key);
}

void QZInstanceSymLineManager::Clear()
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    m_sets.clear();
}

} // namespace QZR
