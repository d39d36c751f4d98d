/*
 * Maps model file extensions to file type codes through one table, which also decides what counts
 * as a model type.
 */
#include <KoFileParser/QZFileType.h>

namespace QZR
{
namespace
{
struct Extension
{
    const char16_t* name;
    int type;
};

const Extension kExtensions[] = {
    {u"3ds", QZFileType::Model3DS},
    {u"ggm", QZFileType::ModelGGM},
    {u"obj", QZFileType::ModelOBJ},
    {u"dae", QZFileType::ModelDAE},
    {u"gltf", QZFileType::ModelGLTF},
    {u"glb", QZFileType::ModelGLB},
    {u"osgb", QZFileType::ModelAttached},
};
} // namespace

int QZFileType::ExtNameToFileType(const PLTX::PltxUnicodeString& extension)
{
    // Leading dots are trimmed and the match ignores case, so ".OBJ" gives ModelOBJ; a name that
    // matches no row gives Unknown.
    PLTX::PltxUnicodeString name = extension;
    name.TrimLeft(u'.');
    for (const Extension& row : kExtensions)
    {
        if (name.CompareNoCase(PLTX::PltxUnicodeString(row.name)) == 0)
            return row.type;
    }
    return Unknown;
}

bool QZFileType::IsModelFileType(int type)
{
    // True only for a type that some extension in the table maps to.
    for (const Extension& row : kExtensions)
    {
        if (row.type == type)
            return true;
    }
    return false;
}

} // namespace QZR
