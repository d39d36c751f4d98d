#pragma once

#include <KoBase/PltxUnicodeString.h>
#include <cstdint>

/// The layer kinds: for each layer type code, the names servers and scene documents give it,
/// where its configuration lies on a server and in the cache, and how a scene opening loads it.
/// One row per kind; every lookup of these facts goes through here.
namespace LayerKinds
{
/// Layer type codes.
enum VXLayer3DType : int32_t
{
    VXLayer3DTypeNone = 0,
    VXLayer3DImageFile = 1,
    VXLayer3DKML = 2,
    VXLayer3DGEImage = 4,
    VXLayer3DModel = 7,
    VXLayer3DTerrainFile = 8,
    VXLayer3DImageCache = 9,
    VXLayer3DVector = 10,
    VXLayer3DOGCWMS = 11,
    VXLayer3DOGCWMTS = 12,
    VXLayer3DOSGB = 15,
    VXLayer3DCustomMapService = 17,
    VXLayer3DVolumeFile = 21,
    VXLayer3DOnlineMap1 = 22,
    VXLayer3DOnlineMap2 = 23,
    VXLayer3DOnlineMap3 = 24,
    VXLayer3DKMZ = 102,
};

/// How a scene document's entries of a kind are loaded.
enum class LoadRoute
{
    /// Not named by scene documents' "ovl:LayerType".
    None,
    /// A placeholder now, its configuration in the background.
    Background,
    /// Downloaded and added to the engine at once.
    AtOnce,
};

/// One layer kind.
struct LayerKind
{
    /// The layer type code.
    VXLayer3DType type;
    /// Short and long type texts of a server's layer list; null where there is none.
    const char16_t* listNames[2];
    /// The type text of a scene document's "ovl:LayerType"; null where there is none.
    const char16_t* documentName;
    /// Folder of the kind on the server and in a server's cache folder, between slashes
    /// ("/Images/"); null for kinds kept elsewhere.
    const char16_t* folder;
    /// Extension of the configuration a scene document names ("<folder><data>/<layer><ext>").
    const PLTX::PltxUnicodeString* documentExtension;
    /// Extension of the configuration in the cache; null for kinds the cache keeps none of.
    const PLTX::PltxUnicodeString* cacheExtension;
    /// How scene documents' entries of the kind load; terrains, which come in their own list,
    /// load in the background too.
    LoadRoute route;
    /// True when the kind's tiles open with the server's cache access key.
    bool needsAccessKey;
    /// The type of the engine layer a scene opening adds as the kind's placeholder;
    /// `VXLayer3DTypeNone` for kinds without a layer placeholder (terrains have their own).
    VXLayer3DType placeholderType;
    /// The "fileExtension" parameter of the kind's configuration address; null for none.
    const PLTX::PltxUnicodeString* fileExtensionParam;
};

/// The kind of a type code; null for a code of no row.
const LayerKind* ByType(int type);
/// The kind of a scene document's "ovl:LayerType", compared without regard to case; null for a
/// text of no row (a layer list's short names included).
const LayerKind* ByDocumentName(const PLTX::PltxUnicodeString& name);
/// The type of a server layer list's type text ("MODEL", "VectorLayer", ...), compared without
/// regard to case; `VXLayer3DTypeNone` for any other text.
VXLayer3DType ByListName(const PLTX::PltxUnicodeString& name);
/// The type of a configuration loaded in the background, by its extension without regard to
/// case: ".gci3d" and ".gci" 1, ".gcv" 10, ".gct" 8, ".kml" 2, ".kmz" 102, ".gcvo" 21; 0 for any
/// other.
int ByConfigueExtension(const PLTX::PltxUnicodeString& extension);

/// The path of a layer's configuration on the server: folder + data name + "/" + layer name +
/// extension ("/Images/harbour/quay.gci").
PLTX::PltxUnicodeString RemotePath(const LayerKind& kind,
                                   const PLTX::PltxUnicodeString& dataName,
                                   const PLTX::PltxUnicodeString& layerName,
                                   const PLTX::PltxUnicodeString& extension);
/// The path of a terrain's configuration on the server: "/Elevations/" + data name + "/" + data
/// name + ".gct".
PLTX::PltxUnicodeString TerrainRemotePath(const PLTX::PltxUnicodeString& dataName);
} // namespace LayerKinds
