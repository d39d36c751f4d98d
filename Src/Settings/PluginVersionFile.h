#pragma once

#include <KoBase/PltxUnicodeString.h>
#include <optional>

/// The version file a server publishes, fetched into "PluginVersionFromServer.xml" of the config
/// folder (PluginSettings::GetConfigFolder) and read there.
///
/// Every fetch of this process takes one lock, and an exclusive lock on the config folder for
/// plug-ins of other processes that share it, for the whole fetch and read; the file is deleted
/// before the download and never outlives the fetch.
class PluginVersionFile
{
public:
    /// File name of the fetched version file in the config folder.
    static constexpr const char16_t* kFileName = u"PluginVersionFromServer.xml";

    /// What a fetched version file says; a text is "" when the file does not give it (a file
    /// that is no version document gives every text as "").
    struct Contents
    {
        PLTX::PltxUnicodeString version;        ///< "ovl:Version", such as "8.0.1"
        PLTX::PltxUnicodeString packageVersion; ///< "ovl:PackageVersion", a decimal number
        PLTX::PltxUnicodeString updateUrl;      ///< "ovl:UpdateUrl"
    };

    /// Reads the version document at `path` (an actual path), without any lock: every text is ""
    /// when the file cannot be loaded or is no version document.
    static Contents Read(const PLTX::PltxUnicodeString& path);

    /// Downloads `url` (blocking, within the download time-outs, FileFetch::Fetch) into the
    /// version file and reads it; nothing when the download fails, logged "EAg034" with the
    /// address as every fetch logs it (the one record of that failure).
    static std::optional<Contents> Fetch(const PLTX::PltxUnicodeString& url);

    /// Deletes a version file left in the config folder, under the same locks.
    static void Discard();
    /// The installed plug-in's version file: "pluginversion.xml" in the config folder.
    static PLTX::PltxUnicodeString InstalledPath();
};
