#pragma once

#include <KoBase/PltxUnicodeString.h>
#include <optional>

namespace QZR
{
class QZFillSymbol;
class QZRenderFeature;
class QZRenderLine3D;
class QZRenderParam;
class QZRenderRegion3D;
class QZStyle;
} // namespace QZR

/// Fetches the 3D symbol libraries that the styles of tracking-layer items name by number from
/// the data server into the cache, loads them with the engine's symbol classes and applies them:
/// 3D line symbols become instanced line sections with their strokes and materials,
/// ribbon-trail symbols set the line's trail, fill symbols give a region its material images,
/// and marker packages become models named "Marker3D/" + number.
///
/// Made for one call of the tracking layer. Files live below the cache root in the server's
/// folder, "LineLibrary/<id>/" and "MakerLibrary/"; folders are made with all their parents.
/// Downloads run in the foreground and are whole or absent, and a library or package is never
/// kept after a failed download or unpacking, so the next call fetches it again. Nothing is
/// fetched while the server address is empty or a path cannot be built (an unsafe server folder
/// name is refused with a log record). No operation returns a value.
class VXSymbolSupport
{
public:
    VXSymbolSupport(const PLTX::PltxUnicodeString& serverAddress, QZR::QZRenderParam* renderParam);
    virtual ~VXSymbolSupport();
    VXSymbolSupport(const VXSymbolSupport&) = delete;
    VXSymbolSupport& operator=(const VXSymbolSupport&) = delete;

    /// Fetches the line library of the style's line symbol (kept on disk) and marks the style 3D
    /// when the symbol is a 3D line symbol.
    void LoadLineSymbol(QZR::QZStyle* style);
    /// Fetches the line library of the line's style when it is not on disk, and applies it.
    void DownloadLineSymbol(QZR::QZRenderLine3D* line);
    /// Builds the instanced 3D line symbol or the ribbon trail of the line from the library
    /// file, then removes the library's folder.
    void ApplyLineSymbol3D(const PLTX::PltxUnicodeString& file, QZR::QZRenderLine3D* line);
    /// Fetches the fill library of the region's fill symbol and applies the symbol; nothing for
    /// a region clamped to the ground (altitude mode 0).
    void LoadFillSymbol(QZR::QZRenderRegion3D* region);
    /// Gives the region the images of the symbol's first material fill.
    void ApplyFillSymbol(const QZR::QZFillSymbol& symbol, QZR::QZRenderRegion3D* region);
    /// Marks the style 3D when its marker model is registered; otherwise fetches the marker
    /// package and makes the model, which the next call finds.
    void LoadMarkerSymbol(QZR::QZRenderFeature* feature);
    /// Unpacks a ".ggz" package (the extension exactly) in a folder of its own and registers
    /// its model "<title>/<title>.ggm" as "Marker3D/<title>"; the package and everything
    /// unpacked are removed afterwards.
    void LoadMarkerModelFromPackage(const PLTX::PltxUnicodeString& package);

private:
    // The library folder "<server folder>/<kind>[/<subfolder>]" below the cache root, made with
    // its parents; nothing when it cannot be built or made.
    std::optional<PLTX::PltxUnicodeString> LibraryFolder(const char16_t* kind,
                                                         const PLTX::PltxUnicodeString& subfolder);
    // Fetches the request (relative to the server address) into the file; true when the file
    // exists afterwards.
    bool Download(const PLTX::PltxUnicodeString& request, const PLTX::PltxUnicodeString& file);

    PLTX::PltxUnicodeString m_serverAddress;
    QZR::QZRenderParam* m_renderParam;
};
