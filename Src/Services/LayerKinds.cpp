/*
 * Holds one table row per layer kind and answers lookups over it by type code, scene-document type
 * text, server list type text or configuration extension. Each lookup is a linear scan that
 * returns the first matching row, so where rows share an extension, the earlier row wins.
 * RemotePath and TerrainRemotePath build server paths from a row's folder and extension. Text
 * comparisons ignore letter case, and a null name in a row never matches.
 */
#include "Services/LayerKinds.h"

#include "GlobalConstants.h"

#include <string>
#include <string_view>
#include <utility>

using PLTX::PltxUnicodeString;

namespace LayerKinds
{
namespace
{

// Background kinds come first where two kinds share an extension, so ".gci" reads as type 1.
const LayerKind kKinds[] = {
    {VXLayer3DImageFile,
     {u"IMAGEFILE", u"ImageFileLayer"},
     u"ImageFileLayer",
     u"/Images/",
     &g_strImageCacheExt,
     &g_strImageCache3DExt,
     LoadRoute::Background,
     true,
     VXLayer3DImageFile,
     &g_strFileExtensionParam},
    {VXLayer3DTerrainFile,
     {u"TERRAIN", u"TerrainFileLayer"},
     nullptr,
     u"/Elevations/",
     &g_strTerrainCacheExt,
     &g_strTerrainCacheExt,
     LoadRoute::Background,
     true,
     VXLayer3DTypeNone,
     nullptr},
    {VXLayer3DKML,
     {u"KML", u"KMLLayer"},
     u"KMLLayer",
     u"/OGC/KML/",
     &g_strKmlExt,
     &g_strKmlExt,
     LoadRoute::Background,
     false,
     VXLayer3DKML,
     nullptr},
    {VXLayer3DKMZ,
     {u"KMZ", u"KMZLayer"},
     u"KMZLayer",
     u"/OGC/KML/",
     &g_strKmzExt,
     &g_strKmzExt,
     LoadRoute::Background,
     false,
     VXLayer3DKML,
     nullptr},
    {VXLayer3DModel,
     {u"MODEL", u"ModelLayer"},
     u"ModelLayer",
     u"/Models/",
     &g_strModelCacheExt,
     &g_strModelCacheExt,
     LoadRoute::AtOnce,
     false,
     VXLayer3DTypeNone,
     nullptr},
    {VXLayer3DGEImage,
     {u"GEIMAGE", u"GeImageLayer"},
     u"GeImageLayer",
     u"/GEImages/",
     &g_strImageCacheExt,
     &g_strImageCacheExt,
     LoadRoute::AtOnce,
     false,
     VXLayer3DTypeNone,
     nullptr},
    {VXLayer3DVector,
     {nullptr, u"VectorLayer"},
     u"VectorLayer",
     u"/Vectors/",
     &g_strVectorCacheExt,
     &g_strVectorCacheExt,
     LoadRoute::Background,
     true,
     VXLayer3DVector,
     nullptr},
    {VXLayer3DOSGB,
     {nullptr, u"OSGBLayer"},
     u"OSGBLayer",
     u"/OSGB/",
     &g_strObliqueCacheExt,
     &g_strObliqueCacheExt,
     LoadRoute::AtOnce,
     false,
     VXLayer3DTypeNone,
     nullptr},
    {VXLayer3DVolumeFile,
     {nullptr, nullptr},
     u"VolumeFileLayer",
     u"/VolumeFile/",
     &g_strVolumeExt,
     nullptr,
     LoadRoute::Background,
     true,
     VXLayer3DVolumeFile,
     &g_strVolumeExt},
    {VXLayer3DImageCache,
     {nullptr, nullptr},
     nullptr,
     u"/",
     &g_strImageCacheExt,
     &g_strImageCacheExt,
     LoadRoute::None,
     false,
     VXLayer3DTypeNone,
     nullptr},
};

// A row with no text for this slot (null) never matches, so rows without a list or document name
// are passed over.
bool SameText(const PltxUnicodeString& text, const char16_t* name)
{
    return name && text.CompareNoCase(PltxUnicodeString(name)) == 0;
}
} // namespace

// Type codes in the table are distinct, so at most one row can match; a code with no row, such as
// VXLayer3DOGCWMS (11), gives null.
const LayerKind* ByType(int type)
{
    for (const LayerKind& kind : kKinds)
    {
        if (kind.type == type)
            return &kind;
    }
    return nullptr;
}

// The terrain and image-cache rows have no document name and are never returned here, even for
// their list texts such as "TERRAIN".
const LayerKind* ByDocumentName(const PltxUnicodeString& name)
{
    for (const LayerKind& kind : kKinds)
    {
        if (SameText(name, kind.documentName))
            return &kind;
    }
    return nullptr;
}

// Either the short or the long text matches, so both "kmz" and "KMZLayer" give 102.
VXLayer3DType ByListName(const PltxUnicodeString& name)
{
    for (const LayerKind& kind : kKinds)
    {
        if (SameText(name, kind.listNames[0]) || SameText(name, kind.listNames[1]))
            return kind.type;
    }
    return VXLayer3DTypeNone;
}

// Only Background rows are searched, so the GEImage and image-cache rows, which share the image
// cache extension, are skipped and that extension gives type 1. Returns 0, the value of
// VXLayer3DTypeNone, when nothing matches.
int ByConfigueExtension(const PltxUnicodeString& extension)
{
    for (const LayerKind& kind : kKinds)
    {
        if (kind.route != LoadRoute::Background)
            continue;
        // A null pointer is skipped here, such as the volume row's missing cache extension, so
        // that row is matched by its document extension alone.
        for (const PltxUnicodeString* own : {kind.documentExtension, kind.cacheExtension})
        {
            if (own && extension.CompareNoCase(*own) == 0)
                return kind.type;
        }
    }
    return 0;
}

// A null folder adds nothing, so the path then starts with the data name.
PltxUnicodeString RemotePath(const LayerKind& kind,
                             const PltxUnicodeString& dataName,
                             const PltxUnicodeString& layerName,
                             const PltxUnicodeString& extension)
{
    // A scene asks this of every layer: the path is written once, into room reserved for it.
    const std::u16string_view folder = kind.folder ? kind.folder : u"";
    std::u16string path;
    // Reserving the exact final length lets the appends below fill the string with a single
    // allocation.
    path.reserve(folder.size() + dataName.str().size() + 1 + layerName.str().size() +
                 extension.str().size());
    path.append(folder)
        .append(dataName.str())
        .append(1, u'/')
        .append(layerName.str())
        .append(extension.str());
    return PltxUnicodeString(std::move(path));
}

PltxUnicodeString TerrainRemotePath(const PltxUnicodeString& dataName)
{
    // The terrain row is in the table, so the pointer is not null; the data name is used as both
    // folder and file name, with the row's document extension.
    const LayerKind* terrain = ByType(VXLayer3DTerrainFile);
    return RemotePath(*terrain, dataName, dataName, *terrain->documentExtension);
}
} // namespace LayerKinds
