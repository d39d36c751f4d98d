#pragma once

#include "Guarded.h"

#include <KoBase/PltxDict.h>
#include <KoBase/PltxList.h>
#include <KoBase/PltxUnicodeString.h>
#include <mutex>

// File names, extensions and folder names the plug-in builds paths and requests from.
// Read-only after load; safe to read from any thread.

/// Configuration of a 3D image cache (layer type 1).
extern const PLTX::PltxUnicodeString g_strImageCache3DExt; // ".gci3d"
/// Configuration of an image cache (layer types 4 and 9).
extern const PLTX::PltxUnicodeString g_strImageCacheExt; // ".gci"
/// Configuration of a model cache (layer type 7).
extern const PLTX::PltxUnicodeString g_strModelCacheExt; // ".gcm"
/// Index file of a model cache.
extern const PLTX::PltxUnicodeString g_strModelCacheIndexFile; // "indexdata.index"
/// Configuration of a terrain cache (layer type 8).
extern const PLTX::PltxUnicodeString g_strTerrainCacheExt; // ".gct"
/// Configuration of an oblique-photography cache (layer type 15).
extern const PLTX::PltxUnicodeString g_strObliqueCacheExt; // ".gcp"
/// Configuration of a vector cache (layer type 10).
extern const PLTX::PltxUnicodeString g_strVectorCacheExt; // ".gcv"
/// Index file of a vector cache.
extern const PLTX::PltxUnicodeString g_strVectorCacheIndexFile; // "indexdata.index"
/// A KMZ file (layer type 102).
extern const PLTX::PltxUnicodeString g_strKmzExt; // ".kmz"
/// A KML file (layer type 2).
extern const PLTX::PltxUnicodeString g_strKmlExt; // ".kml"
/// Configuration of volume data (layer type 21).
extern const PLTX::PltxUnicodeString g_strVolumeExt; // ".gcvo"
/// Folder of fetched resources, appended to the cache root.
extern const PLTX::PltxUnicodeString g_strDownloadsFolder; // "./resource/downloads/"
/// Folder of the files a page has written (scene images), appended to the cache root.
extern const PLTX::PltxUnicodeString g_strExportsFolder; // "exports/"
/// Folder of the service lists fetched from each server (one subfolder per server), appended
/// to the cache root.
extern const PLTX::PltxUnicodeString g_strServiceListsFolder; // "./config/"
/// Folder of the WMTS map caches, appended to the cache root.
extern const PLTX::PltxUnicodeString g_strOgcFolder; // "/OGC/"
/// Folder of the WMS map caches (one subfolder per service), appended to the cache root.
extern const PLTX::PltxUnicodeString g_strWmsFolder; // "/OGC/WMS/"
/// Folder of the custom map service caches (one subfolder per service), appended to the cache
/// root.
extern const PLTX::PltxUnicodeString g_strCustomMapsFolder; // "/Custom/"
/// Folder of the stored cache access keys and the shared "temp.xml", appended to the cache
/// root.
extern const PLTX::PltxUnicodeString g_strTempFolder; // "/Temp/"
/// The name of the key-settings file in that folder.
extern const PLTX::PltxUnicodeString g_strTempSettingsName; // "temp.xml"
/// System settings file, appended to the folder of the engine base library.
extern const PLTX::PltxUnicodeString g_strSysConfigFile; // "sys.config", in the config folder
/// User settings file, appended to the folder of the engine base library.
extern const PLTX::PltxUnicodeString g_strUserConfigFile; // "user.config", in the config folder
/// A stored cache access key file.
extern const PLTX::PltxUnicodeString g_strAccessKeyExt; // ".tmp"
/// Value of "&fileExtension=" of configuration downloads.
extern const PLTX::PltxUnicodeString g_strFileExtensionParam; // "jpg_png"
/// Value of "&compressType=" of configuration downloads.
extern const PLTX::PltxUnicodeString g_strCompressTypeParam; // "zip"
/// Name ending of a scene's layer-list file.
extern const PLTX::PltxUnicodeString g_strLayerListSuffix; // "layer3dlist.xml"
/// Name ending of a vector layer's style file.
extern const PLTX::PltxUnicodeString g_strVectorStyleSuffix; // "VectorLayerStyle.xml"
/// A server's scene-list file.
extern const PLTX::PltxUnicodeString g_strSceneListFile; // "Scenes.xml"
/// The plug-in's own version file in the folder "Config".
extern const PLTX::PltxUnicodeString
    g_strPluginVersionFile; // "pluginversion.xml", in the config folder
/// Default cache folder, relative to the user's temporary folder.
extern const PLTX::PltxUnicodeString g_strDefaultCacheFolder; // "../Gavrona/Cache/"

// Process-wide state, each behind its own mutex (see Guarded for the lock order).

/// Root of all caches; "default" until the first element settles it. Always ends with a
/// path separator once settled.
extern Guarded<PLTX::PltxUnicodeString> g_strCachePath;
/// Path of the key-settings file "temp.xml" below the cache root; empty until settled.
extern Guarded<PLTX::PltxUnicodeString> g_strTempSettingsFile;
/// Held while "temp.xml" is read or written, so that a load, edit and save is one step.
extern std::mutex g_mutexTempSettingsFile;
/// Supported model file extensions, without dots.
extern Guarded<PLTX::PltxList<PLTX::PltxUnicodeString>> g_listModelExtensions;
/// Supported image file extensions, without dots.
extern Guarded<PLTX::PltxList<PLTX::PltxUnicodeString>> g_listImageExtensions;
/// Service address to cache access key.
extern Guarded<PLTX::PltxDict<PLTX::PltxUnicodeString, PLTX::PltxUnicodeString>>
    g_dictCacheAccessKeys;
