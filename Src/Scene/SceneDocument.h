#pragma once

#include <KoBase/PltxUnicodeString.h>
#include <optional>

namespace QZR
{
class QZMarkup;
}

/// The scene document a server publishes and the cache configurations its entries point to:
/// what the scene object reads of them and how it rewrites them for the local cache. Plain
/// functions on texts and markups; nothing here touches the network.
namespace SceneDocument
{
/// How the layer entries of one type name are loaded.
enum class LoadRoute
{
    /// A placeholder now, its configuration in the background.
    Background,
    /// Downloaded and added to the engine at once.
    AtOnce,
};

/// One row of the layer type names of "ovl:LayerType".
struct LayerKind
{
    /// The type name, compared without regard to case.
    const char16_t* typeName;
    /// The layer type code.
    int layerType;
    /// Folder of the configuration on the server, between slashes ("/Images/").
    const char16_t* folder;
    /// Extension of the configuration (an image-file layer may take ".gci3d" instead).
    const char16_t* extension;
    LoadRoute route;
};

/// The row of a type name; null for a name of no row.
const LayerKind* FindLayerKind(const PLTX::PltxUnicodeString& typeName);

/// The engine scene's own part of a document: the text in front of the first "<ovl:Layers>",
/// or, without one, the first "<ovl:Terrains>", or else the first "<ovl:Terrains/>", with
/// "</ovl:Scene>" appended. A document with none of them gives "</ovl:Scene>" alone.
PLTX::PltxUnicodeString CutSceneDescription(const PLTX::PltxUnicodeString& document);

/// True when a data source names a service on the web ("http://" or "https://" in it) rather
/// than a path in the cache.
bool IsWebAddress(const PLTX::PltxUnicodeString& dataSource);

/// The path of a layer's configuration on the server: folder + data name + "/" + layer name +
/// extension ("/Images/harbour/quay.gci").
PLTX::PltxUnicodeString LayerRemotePath(const LayerKind& kind,
                                        const PLTX::PltxUnicodeString& dataName,
                                        const PLTX::PltxUnicodeString& layerName,
                                        const PLTX::PltxUnicodeString& extension);
/// The path of a terrain's configuration on the server: "/Elevations/" + data name + "/" + data
/// name + ".gct".
PLTX::PltxUnicodeString TerrainRemotePath(const PLTX::PltxUnicodeString& dataName);
/// The text a rewritten "ovl:DataSourceAlias" holds: "../" followed by the remote path, which is
/// also the configuration's path relative to the cached document's folder.
PLTX::PltxUnicodeString LocalAlias(const PLTX::PltxUnicodeString& remotePath);

/// The layer type code of a configuration file by its extension, without regard to case:
/// ".gci3d" and ".gci" 1, ".gcv" 10, ".gct" 8, ".kml" 2, ".kmz" 102, ".gcvo" 21; 0 for any
/// other.
int DataKindByExtension(const PLTX::PltxUnicodeString& extension);

/// True for the four roots of a cache configuration ("GavronaCache", "GavronaGlobalCache" and
/// their "_Unicode" forms).
bool IsCacheConfigueRoot(const PLTX::PltxUnicodeString& root);

/// Rewrites a downloaded cache configuration, loaded in `markup`, for the local cache of the
/// service at `service`; `layerType` is the code of its extension. Version 5 and above:
/// "ovl:Provider" (when present) becomes the service; for a vector layer (10)
/// "ovl:TileStorageType" becomes "SingleFile" (added after "ovl:DatasetType" when absent); for
/// the others "ovl:StorageType" becomes "Single" (added after "ovl:FillMargin") and
/// "ovl:MongoDSConnection" goes. Below 5, or without "ovl:Version": "ovl:NetCachePath" becomes
/// the service (added after "ovl:Version"), "ovl:StoreType" "SingleFile" (added after
/// "ovl:CacheName") and an "ovl:LocalCachePath" is emptied. Each lookup starts from the first
/// child. False, with nothing changed, for a document whose root is no cache root.
bool RewriteCacheConfigue(QZR::QZMarkup& markup,
                          int layerType,
                          const PLTX::PltxUnicodeString& service);

/// "ovl:Version" of the root of a loaded configuration, read as a float; `missing` when absent.
float ReadConfigueVersion(QZR::QZMarkup& markup, float missing);

/// The service address in a configuration address made by the data-configuration builder for
/// the data set `dataName`: the address without its query, less "/datas/" + data name +
/// "/config". Nothing for an address that does not parse or does not end so.
std::optional<PLTX::PltxUnicodeString>
ServiceOfConfigueURL(const PLTX::PltxUnicodeString& url, const PLTX::PltxUnicodeString& dataName);
} // namespace SceneDocument
