/*
 * Looks up a material's texture path by index; any index outside the list, negative included,
 * gives an empty string.
 */
#include <KoBase3D/QZMaterial.h>

namespace QZR
{
PLTX::PltxUnicodeString QZMaterial::GetTexPath(int index) const
{
    if (index < 0 || static_cast<uint32_t>(index) >= m_texturePaths.GetSize())
        return PLTX::PltxUnicodeString();
    return m_texturePaths[static_cast<uint32_t>(index)];
}

} // namespace QZR
