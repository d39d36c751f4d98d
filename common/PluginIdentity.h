#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

/// The plug-in's identity as both hostings read it: MIME type, names, version block, ActiveX
/// registry scripts and type library, manifest and the 3D cursor resources. Pure data; every
/// call may be made from any thread.
class PluginIdentity
{
public:
    /// The MIME type a page embeds the plug-in with.
    static constexpr const char* MimeType = "application/x-gavronaorvalon";
    /// The plug-in's name (the NPAPI name string).
    static constexpr const char* PluginName = "GavronaOrvalon";
    /// The NPAPI MIME description: type, empty extension list, description, then ";".
    static constexpr const char* NpapiMimeDescription =
        "application/x-gavronaorvalon::GavronaOrvalon;";
    /// Identifier of the string resource holding the project name of the ActiveX registration.
    static constexpr int ProjectNameResourceId = 100;
    /// Text of string resource 100.
    static constexpr const char* ProjectName = "GavronaOrvalon";
    /// The library's file name on Windows.
    static constexpr const char* ModuleFileName = "npGavronaOrvalon.dll";
    /// The maker's web address (the icon name of a scene's render parameters).
    static constexpr const char* MakerWebAddress = "http://www.gavrona.example/";
    /// The maker's domain, the first part of the NPAPI plug-in identifier.
    static constexpr const char* MakerDomain = "gavrona.example";

    /// Class identifier of the ActiveX control (registry, type library and class factory).
    static constexpr const char* ClassId = "{80A54845-59F1-4F34-88A0-1A3E6226F833}";
    /// Application identifier the registrar puts in for "%APPID%".
    static constexpr const char* AppId = "{E9B150CF-EAED-4BDA-8DF5-45BD050E6FA2}";
    /// Identifier of the type library, put in for "%LIBID%".
    static constexpr const char* LibraryId = "{3920E022-A564-4080-AF14-B9D07DD9C170}";

    /// Identifier of registry script 101 (the application identifier).
    static constexpr int AppIdScriptId = 101;
    /// Identifier of registry script 103 (the control, ProgIDs, MIME entry, plug-in key).
    static constexpr int ControlScriptId = 103;

    /// One text field of the version block.
    struct VersionString
    {
        std::string name;
        std::string value;
    };

    /// The version block of the library.
    struct VersionBlock
    {
        uint16_t fileVersion[4];
        uint16_t productVersion[4];
        uint32_t fileType; ///< 2: dynamic-link library
        uint32_t fileOs;   ///< 4: 32-bit Windows
        uint16_t language; ///< 0x0409: US English
        uint16_t codePage; ///< 0x04E4: Windows-1252
        std::vector<VersionString> strings;
    };

    /// One entry of the type library.
    struct TypeLibraryEntry
    {
        std::string name;
        std::string kind; ///< "library", "dispinterface", "interface" or "coclass"
        std::string guid;
        std::string helpText;
    };

    /// One cursor resource: a 32 by 32 image with an AND mask.
    struct CursorResource
    {
        int groupId;  ///< the identifier LoadCursorW loads it by
        int imageId;  ///< the image inside the group
        int bitCount; ///< colour depth: 1 (monochrome), 8 or 24
        int hotSpotX;
        int hotSpotY;
    };

    /// Width and height of every cursor image in pixels.
    static constexpr int CursorSize = 32;

    /// The version block.
    static const VersionBlock& GetVersionBlock();
    /// A text field of the version block; empty when the block has no such field.
    static std::optional<std::string> GetVersionString(const std::string& name);
    /// The plug-in's description: the version block's "FileDescription", "Unknown Description"
    /// when it cannot be read.
    static std::string GetPluginDescription();

    /// The text of registry script 101 or 103 in the registrar's syntax, with the placeholders
    /// "%APPID%", "%MODULE%", "%THREADING%" and "%LIBID%" left for the registrar; "" for other
    /// identifiers.
    static std::string GetRegistryScript(int scriptId);

    /// The type library's name, version and entries.
    static constexpr const char* TypeLibraryName = "GavronaOrvalonLib";
    static constexpr const char* TypeLibraryVersion = "1.0";
    static const std::vector<TypeLibraryEntry>& GetTypeLibrary();
    /// The libraries and system interfaces the type library refers to.
    static const std::vector<std::string>& GetTypeLibraryImports();

    /// The 17 cursor resources in group order.
    static const std::vector<CursorResource>& GetCursors();

    /// The application manifest ("asInvoker", no UI access).
    static const char* GetManifest();
};
