/*
 * Provides table lookups and string builders for scene documents and cache configurations. A type
 * name or extension is matched without regard to case against a fixed table, and server paths are
 * put together from a folder, a data name and a layer name. RewriteCacheConfigue edits a loaded
 * markup in place and picks one of two layouts by its version. It uses SetOrAddChild so that each
 * field is updated where present or inserted after a neighbouring child. No function keeps state
 * between calls.
 */
#include "Scene/SceneDocument.h"

#include <KoNetToolkit/QZHttpHelper.h>
#include <KoToolkit/QZMarkup.h>
#include <cmath>

using PLTX::PltxUnicodeString;
using QZR::QZMarkup;

namespace SceneDocument
{
namespace
{
// FindLayerKind returns a pointer into this table, so the returned rows last for the whole
// program.
const LayerKind kLayerKinds[] = {
    {u"ImageFileLayer", 1, u"/Images/", u".gci", LoadRoute::Background},
    {u"GeImageLayer", 4, u"/GEImages/", u".gci", LoadRoute::AtOnce},
    {u"ModelLayer", 7, u"/Models/", u".gcm", LoadRoute::AtOnce},
    {u"KMZLayer", 102, u"/OGC/KML/", u".kmz", LoadRoute::Background},
    {u"KMLLayer", 2, u"/OGC/KML/", u".kml", LoadRoute::Background},
    {u"VectorLayer", 10, u"/Vectors/", u".gcv", LoadRoute::Background},
    {u"OSGBLayer", 15, u"/OSGB/", u".gcp", LoadRoute::AtOnce},
    {u"VolumeFileLayer", 21, u"/VolumeFile/", u".gcvo", LoadRoute::Background},
};

struct ExtensionKind
{
    const char16_t* extension;
    int layerType;
};
// Extensions are compared whole, so ".gci3d" never matches ".gci"; both give 1 in any case.
const ExtensionKind kExtensionKinds[] = {
    {u".gci3d", 1},
    {u".gci", 1},
    {u".gcv", 10},
    {u".gct", 8},
    {u".kml", 2},
    {u".kmz", 102},
    {u".gcvo", 21},
};

// Matched with ==, so unlike type names and extensions, root names must match case exactly.
const char16_t* const kCacheRoots[] = {
    u"GavronaCache",
    u"GavronaGlobalCache",
    u"GavronaCache_Unicode",
    u"GavronaGlobalCache_Unicode",
};

/// The first version at which configurations describe their storage themselves.
constexpr float kStorageVersion = 5.0f;
/// How close to 5 a version read as a float counts as 5.
constexpr float kVersionTolerance = 1e-6f;

/// Gives the first child `name` the text, or adds it right after the first child `after`;
/// both searches start from the first child.
void SetOrAddChild(QZMarkup& markup,
                   const char16_t* name,
                   const PltxUnicodeString& text,
                   const char16_t* after)
{
    markup.ResetChildPos();
    if (markup.FindChildElem(name))
    {
        markup.SetChildData(text);
        return;
    }
    markup.ResetChildPos();
    // The result is ignored: whether `after` is found only decides where the position stands when
    // the child is added.
    markup.FindChildElem(after);
    markup.AddChildElem(name, text);
}
} // namespace

const LayerKind* FindLayerKind(const PltxUnicodeString& typeName)
{
    for (const LayerKind& kind : kLayerKinds)
    {
        if (typeName.CompareNoCase(PltxUnicodeString(kind.typeName)) == 0)
            return &kind;
    }
    return nullptr;
}

PltxUnicodeString CutSceneDescription(const PltxUnicodeString& document)
{
    // The markers are tried in order of preference, not position: if "<ovl:Layers>" appears
    // anywhere it wins, even when a terrain marker comes first.
    int end = document.Find(PltxUnicodeString(u"<ovl:Layers>"));
    if (end < 0)
        end = document.Find(PltxUnicodeString(u"<ovl:Terrains>"));
    if (end < 0)
        end = document.Find(PltxUnicodeString(u"<ovl:Terrains/>"));
    // For example, "<ovl:Scene><a/><ovl:Layers>..." gives "<ovl:Scene><a/></ovl:Scene>".
    const PltxUnicodeString head = end < 0 ? PltxUnicodeString() : document.Left(end);
    return head + u"</ovl:Scene>";
}

bool IsWebAddress(const PltxUnicodeString& dataSource)
{
    // This is a case-sensitive substring test anywhere in the text, not only at the start.
    return dataSource.Find(PltxUnicodeString(u"http://")) >= 0 ||
           dataSource.Find(PltxUnicodeString(u"https://")) >= 0;
}

PltxUnicodeString LayerRemotePath(const LayerKind& kind,
                                  const PltxUnicodeString& dataName,
                                  const PltxUnicodeString& layerName,
                                  const PltxUnicodeString& extension)
{
    return PltxUnicodeString(kind.folder) + dataName + u"/" + layerName + extension;
}

PltxUnicodeString TerrainRemotePath(const PltxUnicodeString& dataName)
{
    return PltxUnicodeString(u"/Elevations/") + dataName + u"/" + dataName + u".gct";
}

PltxUnicodeString LocalAlias(const PltxUnicodeString& remotePath)
{
    return PltxUnicodeString(u"../") + remotePath;
}

int DataKindByExtension(const PltxUnicodeString& extension)
{
    for (const ExtensionKind& kind : kExtensionKinds)
    {
        if (extension.CompareNoCase(PltxUnicodeString(kind.extension)) == 0)
            return kind.layerType;
    }
    return 0;
}

bool IsCacheConfigueRoot(const PltxUnicodeString& root)
{
    for (const char16_t* name : kCacheRoots)
    {
        if (root == PltxUnicodeString(name))
            return true;
    }
    return false;
}

float ReadConfigueVersion(QZMarkup& markup, float missing)
{
    markup.ResetChildPos();
    if (!markup.FindChildElem(u"ovl:Version"))
        return missing;
    return static_cast<float>(markup.GetChildData().ToDouble());
}

bool RewriteCacheConfigue(QZMarkup& markup, int layerType, const PltxUnicodeString& service)
{
    markup.ResetPos();
    if (!markup.FindElem() || !IsCacheConfigueRoot(markup.GetTagName()))
        return false;
    // A missing version reads as 0, so such configurations take the older layout below.
    const float version = ReadConfigueVersion(markup, 0.0f);
    // A version within 1e-6 of 5, or above it, takes this branch; "5.0" and "6" do, while "4.5"
    // falls through to the older layout.
    if (version > kStorageVersion || std::fabs(version - kStorageVersion) <= kVersionTolerance)
    {
        markup.ResetChildPos();
        if (markup.FindChildElem(u"ovl:Provider"))
            markup.SetChildData(service);
        if (layerType == 10)
        {
            SetOrAddChild(markup,
                          u"ovl:TileStorageType",
                          PltxUnicodeString(u"SingleFile"),
                          u"ovl:DatasetType");
        }
        else
        {
            SetOrAddChild(
                markup, u"ovl:StorageType", PltxUnicodeString(u"Single"), u"ovl:FillMargin");
            markup.ResetChildPos();
            // Only the first matching child is removed.
            if (markup.FindChildElem(u"ovl:MongoDSConnection"))
                markup.RemoveChildElem();
        }
        return true;
    }
    // The older layout carries the service as a net cache path rather than a provider. Its local
    // path is blanked instead of removed.
    SetOrAddChild(markup, u"ovl:NetCachePath", service, u"ovl:Version");
    SetOrAddChild(markup, u"ovl:StoreType", PltxUnicodeString(u"SingleFile"), u"ovl:CacheName");
    markup.ResetChildPos();
    if (markup.FindChildElem(u"ovl:LocalCachePath"))
        markup.SetChildData(PltxUnicodeString());
    return true;
}

std::optional<PltxUnicodeString> ServiceOfConfigueURL(const PltxUnicodeString& url,
                                                      const PltxUnicodeString& dataName)
{
    PltxUnicodeString address;
    PltxUnicodeString query;
    if (!QZR::QZHttpHelper::QZParseURL3(url, address, query))
        return std::nullopt;
    const PltxUnicodeString tail = PltxUnicodeString(u"/datas/") + dataName + u"/config";
    const int serviceLength = address.GetLength() - tail.GetLength();
    // An empty data name is refused. So is an address that is nothing but the tail, because the
    // service left over must not be empty.
    if (dataName.IsEmpty() || serviceLength <= 0 || address.Right(tail.GetLength()) != tail)
        return std::nullopt;
    return address.Left(serviceLength);
}
} // namespace SceneDocument
