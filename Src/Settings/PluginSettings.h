#pragma once

#include <KoBase/PltxUnicodeString.h>
#include <cstdint>

/// The plug-in's settings: the user settings file "user.config" (cache folder and maximum cache
/// size), the system settings file "sys.config" (model and image extensions), the per-user
/// "temp.xml" under the cache root, the rules that turn the configured cache folder into the
/// process-wide cache root, and the scene-antialiasing values of the engine's settings store.
///
/// Settings files lie in the config folder: "config/" beside the engine's base library, or the
/// folder named by $GAVRONA_CONFIG_DIR when that is set and not empty (tests and the demo point
/// it at a folder of their own, so they never write into a shared build). That variable is read
/// here and nowhere else.
///
/// The process-wide values (`g_strCachePath`, `g_strTempSettingsFile`, the extension lists and
/// the maximum cache size) are settled by the first element that starts up, under one lock;
/// later start-ups find them settled. Lock order: the settling lock, then the values' own locks.
class PluginSettings
{
public:
    /// Initial and fallback maximum cache size, in megabytes.
    static constexpr uint32_t DefaultMaxCacheSize = 2000;
    /// Bytes in one megabyte of the maximum cache size.
    static constexpr uint64_t kBytesPerMegabyte = 1024 * 1024;

    /// Folder of the engine's base library, with a trailing "/"; "" when it is not loaded.
    static PLTX::PltxUnicodeString GetSettingsFolder();
    /// Folder of the settings files, with a trailing "/" (see the class comment).
    static PLTX::PltxUnicodeString GetConfigFolder();
    /// Path of "user.config".
    static PLTX::PltxUnicodeString GetUserConfigPath();
    /// Path of "sys.config".
    static PLTX::PltxUnicodeString GetSysConfigPath();

    /// Settles the cache root, the maximum cache size and "temp.xml" once per process: reads
    /// "user.config" (writing the default file when it is missing), resolves the cache root for
    /// the Windows major version and makes its folder, bounds the cache's downloads by the
    /// maximum cache size (CacheBudget), then makes "Temp/temp.xml" under it when missing. A
    /// later call only makes sure "Temp/temp.xml" still exists.
    static void SettleCacheRoot(int windowsMajorVersion);

    /// Writes the default "user.config" (cache folder "default", size "2000") to path; false,
    /// with a log record, when it cannot be written. The folder is not made.
    static bool WriteDefaultUserConfig(const PLTX::PltxUnicodeString& path);

    /// The cache root for a configured cache folder: blanks trimmed; "default" (in any case) or
    /// "" gives the default folder of the Windows version (temporary folder + "../Gavrona/Cache/"
    /// before 6, or "Gavrona/Cache/" below the temporary folder when its parent is the root of
    /// the file system; local application data + "Low/temp/" + "../Gavrona/Cache/" from 6 on,
    /// or "Gavrona/Cache/" below the temporary folder when that folder cannot be had, which
    /// happens only without a home); then "./" appended, after a "/" when the folder does not end
    /// in a separator (Windows reads "Cache./" as "Cache/").
    static PLTX::PltxUnicodeString ResolveCacheRoot(const PLTX::PltxUnicodeString& configured,
                                                    int windowsMajorVersion);

    /// Reads "sys.config" at path into the extension lists, adding only entries not already
    /// listed; when the file is missing, fills empty lists with the defaults and writes the
    /// file. A file that cannot be read leaves the lists and the file as they are.
    static void LoadSupportedDataTypes(const PLTX::PltxUnicodeString& path);
    /// Writes "sys.config" to path from the extension lists; false, with a log record, when it
    /// cannot be written.
    static bool WriteSupportedDataTypes(const PLTX::PltxUnicodeString& path);

    /// The maximum cache size of the user settings, in megabytes, which the cache's downloads
    /// stay within; 2000 until settled.
    static uint32_t GetMaxCacheSize();

    /// Stores "SceneAntialiasValue" (only for 1 to 15) in the engine's settings store and saves
    /// it; the result of the save.
    static bool SaveSceneAntialiasValue(int value);
    /// Stores "IsSceneAntialias" as "true" or "false" and saves the store; the result of the
    /// save.
    static bool SaveSceneAntialias(bool antialias);

    /// Puts every process-wide setting back to its initial value ("default", 2000, "", empty
    /// lists) and forgets that it was settled, so the next start-up settles anew (for tests).
    static void Reset();
};
