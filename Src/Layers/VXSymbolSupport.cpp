/*
 * Fetches line, fill and marker symbols from the configured server into a per-server cache folder
 * and applies them to engine render styles and features. Each Load method first checks the style's
 * symbol number, where 0 means none. It then gets a folder from LibraryFolder, downloads one item
 * file with Download, loads that file into the engine library type for its kind, and hands the
 * result to an Apply method or the model manager. Downloaded files and work folders are deleted
 * once their contents are taken over. LoadLineSymbol leaves its file in place, and
 * DownloadLineSymbol reuses it.
 */
#include "Layers/VXSymbolSupport.h"

#include "Base/MessageLog.h"
#include "Disk/CachePaths.h"
#include "Services/ServerAccess.h"
#include "Services/VXSupportTools.h"

#include <KoGeometry3D/QZGeometry3D.h>
#include <KoScene/QZRenderFeature.h>
#include <KoSymbol/QZFillSymbolLib.h>
#include <KoSymbol/QZInstanceSymLineManager.h>
#include <KoSymbol/QZLineSymbolLib.h>
#include <KoSymbol/QZMarkerSymbolLib.h>
#include <KoSymbol/QZModelManager.h>
#include <KoToolkit/QZCompress.h>
#include <KoToolkit/QZLogFile.h>
#include <KoToolkit/QZStyle.h>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <system_error>

namespace fs = std::filesystem;
using PLTX::PltxUnicodeString;

namespace
{
PltxUnicodeString Decimal(int value)
{
    return PltxUnicodeString(std::to_string(value).c_str());
}

bool Exists(const PltxUnicodeString& path)
{
    std::error_code error;
    // Any filesystem error counts as no file, as do directories and other non-regular entries.
    return fs::is_regular_file(path.ToStd(), error);
}

// Both removal helpers ignore filesystem errors, so removing something already gone does nothing.
void RemoveFile(const PltxUnicodeString& path)
{
    std::error_code error;
    fs::remove(path.ToStd(), error);
}

void RemoveFolder(const fs::path& folder)
{
    std::error_code error;
    fs::remove_all(folder, error);
}

PltxUnicodeString ToUnicode(const fs::path& path)
{
    return PltxUnicodeString(path.string().c_str());
}
} // namespace

VXSymbolSupport::VXSymbolSupport(const PltxUnicodeString& serverAddress,
                                 QZR::QZRenderParam* renderParam)
    : m_serverAddress(serverAddress), m_renderParam(renderParam)
{
}

VXSymbolSupport::~VXSymbolSupport() = default;

std::optional<PltxUnicodeString> VXSymbolSupport::LibraryFolder(const char16_t* kind,
                                                                const PltxUnicodeString& subfolder)
{
    // No server address, or one that yields no folder name, means no cache folder and no symbol
    // work.
    if (m_serverAddress.IsEmpty())
        return std::nullopt;
    const PltxUnicodeString server = VXSupportTools::ServiceURLToFolderName(m_serverAddress);
    if (server.IsEmpty())
        return std::nullopt;
    // The path is cache root / server folder / kind, plus the subfolder when given; line symbols
    // pass their number, so symbol 12 gets its own LineLibrary/12 folder.
    const std::optional<PltxUnicodeString> folder =
        subfolder.IsEmpty() ? BuildCachePath(PltxUnicodeString(), {server, kind})
                            : BuildCachePath(PltxUnicodeString(), {server, kind, subfolder});
    if (!folder)
        return std::nullopt;
    std::error_code error;
    // Creating a tree that already exists is not an error, so repeated loads reuse the folder.
    fs::create_directories(folder->ToStd(), error);
    if (error)
    {
        QZ_LOG(400, PltxUnicodeString("cannot make the symbol library folder ") + *folder);
        return std::nullopt;
    }
    return folder;
}

bool VXSymbolSupport::Download(const PltxUnicodeString& request, const PltxUnicodeString& file)
{
    // The fetch's own result is not checked; success means only that a regular file is at the path
    // afterwards, which also holds for a file left there earlier.
    ServerAccess::Fetch(m_serverAddress + request, file);
    return Exists(file);
}

void VXSymbolSupport::LoadLineSymbol(QZR::QZStyle* style)
{
    if (!style || style->GetLineStyle() == 0)
        return;
    const PltxUnicodeString id = Decimal(style->GetLineStyle());
    const std::optional<PltxUnicodeString> folder = LibraryFolder(u"LineLibrary", id);
    if (!folder)
        return;
    // Every line symbol uses the fixed name temp.lsl inside its own numbered folder.
    const PltxUnicodeString file = *folder + u"/temp.lsl";
    if (!Download(PltxUnicodeString(u"/symbols/line3d/items/") + id, file))
        return;
    QZR::QZLineSymbolLib library;
    if (!library.LoadFromFile(file))
        return;
    const QZR::QZLineSymbol* symbol = library.GetSymbolByID(style->GetLineStyle());
    // Only a 3D line symbol changes the style, by turning its 3D marker flag on.
    if (symbol && symbol->IsLineSymbol3D())
        style->SetMarker3D(true);
}

void VXSymbolSupport::DownloadLineSymbol(QZR::QZRenderLine3D* line)
{
    const QZR::QZStyle* style = line ? line->GetGeoStyle3D() : nullptr;
    if (!style || style->GetLineStyle() == 0)
        return;
    const PltxUnicodeString id = Decimal(style->GetLineStyle());
    const std::optional<PltxUnicodeString> folder = LibraryFolder(u"LineLibrary", id);
    if (!folder)
        return;
    const PltxUnicodeString file = *folder + u"/temp.lsl";
    // An already cached file is reused; a failed download is caught by the existence check in
    // ApplyLineSymbol3D.
    if (!Exists(file))
        Download(PltxUnicodeString(u"/symbols/line3d/items/") + id, file);
    ApplyLineSymbol3D(file, line);
}

void VXSymbolSupport::ApplyLineSymbol3D(const PltxUnicodeString& file, QZR::QZRenderLine3D* line)
{
    QZR::QZStyle* style = line ? line->GetGeoStyle3D() : nullptr;
    if (!style || !Exists(file))
        return;
    // This is the per-symbol folder; it is deleted once the symbol has been applied or found
    // unusable.
    const fs::path folder = fs::path(file.ToStd()).parent_path();
    QZR::QZLineSymbolLib library;
    const QZR::QZLineSymbol* symbol =
        library.LoadFromFile(file) ? library.GetSymbolByID(style->GetLineStyle()) : nullptr;
    if (!symbol)
    {
        // A file that does not load, or lacks the style's symbol, is dropped with its folder, so
        // the next call downloads it again.
        RemoveFolder(folder);
        return;
    }
    const QZR::QZMarkerSymbolLib* markers = library.GetMarkerSymLib();
    if (symbol->IsLineSymbol3D())
    {
        char key[32];
        // The line's address, formatted as text, keys its parameter set in the shared manager, so
        // each render line gets one set, reused on later calls.
        std::snprintf(key, sizeof key, "%p", static_cast<void*>(line));
        QZR::QZInstanceSymLineManager& manager = QZR::QZInstanceSymLineManager::GetSingleton();
        // The shared manager stays locked while the set is built and is unlocked on every path
        // through this branch, including when no set could be had.
        manager.Lock();
        QZR::QZInstanceLineSymParam* set = manager.IsExists(PltxUnicodeString(key))
                                               ? manager.GetLineSymParam(PltxUnicodeString(key))
                                               : manager.Create(PltxUnicodeString(key));
        if (set)
        {
            style->SetMarker3D(true);
            for (int b = 0; b < symbol->GetCountOfLineBase(); ++b)
            {
                const QZR::QZLineSymbolBase* base = symbol->GetLineBaseAt(b);
                const QZR::QZMarkerSymParam* marker =
                    base ? markers->GetSymbolByID(base->GetAsciiCode()) : nullptr;
                // Line bases without a marker, or with a 3D marker, add no section.
                if (!marker || marker->IsMarker3D())
                    continue;
                auto* section = new QZR::LineSymbolSectionBaseParam();
                // Each section is added to the set before it is filled, and each stroke parameter
                // is added to its section before its fields are set.
                set->GetLineSymbolParam().Add(section);
                unsigned char origin[2];
                QZR::QZMarkerSymParam::ShortPointToBytePoint(marker->GetOrigin(), origin);
                section->m_origin = PLTX::PltxPoint2D(origin[0], origin[1]);
                const PLTX::PltxArray<QZR::QZMarkerSymStroke*>& strokes = marker->GetStrokes();
                for (uint32_t s = 0; s < strokes.GetSize(); ++s)
                {
                    const QZR::QZMarkerSymStroke* stroke = strokes[s];
                    auto* param = new QZR::Line3DSymStrokeParam();
                    section->AddStrokeParam(param);
                    // A stroke of engine type 4 gets kind 0; every other type gets kind 1.
                    param->m_kind = stroke->GetType() == 4 ? 0 : 1;
                    param->m_tilingU = stroke->GetTilingU();
                    param->m_tilingV = stroke->GetTilingV();
                    for (int p = 0; p < stroke->GetCountOfPoints(); ++p)
                    {
                        unsigned char bytes[2];
                        QZR::QZMarkerSymParam::ShortPointToBytePoint(stroke->GetAt(p), bytes);
                        param->m_points.emplace_back(bytes[0], bytes[1]);
                    }
                    // Materials are named by marker and stroke: stroke 2 of marker 7 is fetched as
                    // 7_2 into the symbol folder.
                    const PltxUnicodeString name =
                        Decimal(marker->GetID()) + u"_" + Decimal(static_cast<int>(s));
                    const PltxUnicodeString materialFile = ToUnicode(folder) + u"/" + name;
                    // The material is kept only when both the download and the load succeed;
                    // otherwise the stroke has none. The local file is deleted in every case.
                    auto material = std::make_unique<QZR::QZMaterial>();
                    if (Download(PltxUnicodeString(u"/symbols/line3d/innerlib/materials/") + name,
                                 materialFile) &&
                        QZR::LoadMaterialFile(*material, materialFile))
                        param->m_material = std::move(material);
                    RemoveFile(materialFile);
                }
            }
        }
        manager.Unlock();
    }
    else if (symbol->GetType() == QZR::QZLineSymbol::kRibbonTrailType)
    {
        // Only the first line base is read for a ribbon trail; its trail and image data go
        // straight onto the render line.
        const QZR::QZLineSymbolBase* base = symbol->GetLineBaseAt(0);
        if (const QZR::QZRibbonTrailSymLine* trail = base ? base->GetRibbonTrailSymLine() : nullptr)
        {
            line->SetRibbonTrail(trail->GetTrail());
            line->SetSymImageData(trail->GetAllImageData());
        }
    }
    RemoveFolder(folder);
}

void VXSymbolSupport::LoadFillSymbol(QZR::QZRenderRegion3D* region)
{
    const QZR::QZStyle* style = region ? region->GetGeoStyle3D() : nullptr;
    // Regions clamped to the ground get no fill symbol.
    if (!style || style->GetFillStyle() == 0 || style->GetAltitudeMode() == QZR::kClampToGround)
        return;
    const std::optional<PltxUnicodeString> folder =
        LibraryFolder(u"MakerLibrary", PltxUnicodeString());
    if (!folder)
        return;
    const PltxUnicodeString id = Decimal(style->GetFillStyle());
    // Fill files share one folder and are told apart by number: fill 5 is saved as 5temp.bru.
    const PltxUnicodeString file = *folder + u"/" + id + u"temp.bru";
    if (!Download(PltxUnicodeString(u"/symbols/fill3d/items/") + id, file))
        return;
    QZR::QZFillSymbolLib library;
    if (library.LoadFromFile(file))
    {
        if (const QZR::QZFillSymbol* symbol = library.GetSymbolByID(style->GetFillStyle()))
            ApplyFillSymbol(QZR::QZFillSymbol(*symbol), region);
    }
    // The downloaded file is deleted whether or not it loaded.
    RemoveFile(file);
}

void VXSymbolSupport::ApplyFillSymbol(const QZR::QZFillSymbol& symbol,
                                      QZR::QZRenderRegion3D* region)
{
    // Only the first fill base is used, and only when it holds a material fill.
    const QZR::QZFillSymbolBase* base = symbol.GetFillSymbolBaseAt(0);
    const QZR::QZMaterialSymFill* fill = base ? base->GetMaterialSymFill() : nullptr;
    QZR::QZStyle* style = region ? region->GetGeoStyle3D() : nullptr;
    if (!fill || !style)
        return;
    const QZR::QZMaterial3D& material = fill->GetMaterial();
    QZR::QZMaterialScriptManager& materials = QZR::QZMaterialScriptManager::GetSingleton();
    // Each material name is registered with the shared manager once; later regions with that name
    // add nothing.
    if (!materials.IsExists(material.GetName()))
        materials.AddMaterial(material);
    region->SetFillSymImageData(fill->GetAllImageData());
    style->SetIconName(material.GetName());
    // Material type 1 also turns on the region's water effect.
    if (material.GetType() == 1)
        region->SetIsWaterEffect(true);
}

void VXSymbolSupport::LoadMarkerSymbol(QZR::QZRenderFeature* feature)
{
    QZR::QZStyle* style = feature ? feature->GetGeoStyle3D() : nullptr;
    if (!style || style->GetMarkerStyle() == 0)
        return;
    const PltxUnicodeString id = Decimal(style->GetMarkerStyle());
    // A model already registered for this marker number needs only the style's 3D flag, with no
    // download.
    if (QZR::QZModelManager::GetSingleton().HasModel(PltxUnicodeString(u"Marker3D/") + id))
    {
        style->SetMarker3D(true);
        return;
    }
    const std::optional<PltxUnicodeString> folder =
        LibraryFolder(u"MakerLibrary", PltxUnicodeString());
    if (!folder || style->IsMarker3D())
        return;
    const PltxUnicodeString package = *folder + u"/" + id + u".ggz";
    // A package already on disk stops the load; it is neither downloaded nor unpacked again.
    if (Exists(package))
        return;
    if (Download(PltxUnicodeString(u"/symbols/marker3d/items/") + id, package))
        LoadMarkerModelFromPackage(package);
}

void VXSymbolSupport::LoadMarkerModelFromPackage(const PltxUnicodeString& package)
{
    const fs::path packagePath(package.ToStd());
    // Only .ggz packages are unpacked; the stem names both the staging folder and the model.
    if (packagePath.extension() != ".ggz")
        return;
    const std::string title = packagePath.stem().string();
    // The package is unpacked in a folder of its own, so its entries reach nothing beside it.
    const fs::path staging = packagePath.parent_path() / (title + ".unpack");
    // Anything left in the staging folder from an earlier run is cleared before the package is
    // moved in.
    RemoveFolder(staging);
    std::error_code error;
    fs::create_directories(staging, error);
    const fs::path staged = staging / packagePath.filename();
    if (!error)
        fs::rename(packagePath, staged, error);
    // If making the folder or moving the package fails, both are deleted and nothing is
    // registered.
    if (error)
    {
        RemoveFile(package);
        RemoveFolder(staging);
        return;
    }
    if (!QZR::QZCompress::MiniUnZip(ToUnicode(staged), false))
        LOG_MESSAGE_CODE(400, "EAg028", package);
    // For package 12.ggz, the model is looked for at 12.unpack/12/12.ggm and registered as
    // Marker3D/12.
    const fs::path model = staging / title / (title + ".ggm");
    if (!QZR::QZModelManager::GetSingleton().CreateManual(
            PltxUnicodeString(u"Marker3D/") + PltxUnicodeString(title.c_str()), ToUnicode(model)))
        QZ_LOG(400, PltxUnicodeString("the marker package holds no model: ") + package);
    // Removing the staging folder also removes the moved package and the unpacked files, whether
    // or not the model was registered.
    RemoveFolder(staging);
}
