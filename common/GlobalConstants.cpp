/*
 * Defines the file-name, extension and folder constants declared in GlobalConstants.h, and the
 * process-wide settings that sit behind their own locks. The constants are const strings built
 * during static initialization. The Guarded values start as given here and are changed later
 * through Set or With. Their initialization order against static objects in other files is
 * unspecified, so no static initializer elsewhere should read them.
 */
#include "GlobalConstants.h"

const PLTX::PltxUnicodeString g_strImageCache3DExt(u".gci3d");
const PLTX::PltxUnicodeString g_strImageCacheExt(u".gci");
const PLTX::PltxUnicodeString g_strModelCacheExt(u".gcm");
// Same text as the vector cache's index name below, but a separate object, so either can change
// without the other.
const PLTX::PltxUnicodeString g_strModelCacheIndexFile(u"indexdata.index");
const PLTX::PltxUnicodeString g_strTerrainCacheExt(u".gct");
const PLTX::PltxUnicodeString g_strObliqueCacheExt(u".gcp");
const PLTX::PltxUnicodeString g_strVectorCacheExt(u".gcv");
const PLTX::PltxUnicodeString g_strVectorCacheIndexFile(u"indexdata.index");
const PLTX::PltxUnicodeString g_strKmzExt(u".kmz");
const PLTX::PltxUnicodeString g_strKmlExt(u".kml");
const PLTX::PltxUnicodeString g_strVolumeExt(u".gcvo");
const PLTX::PltxUnicodeString g_strDownloadsFolder(u"./resource/downloads/");
const PLTX::PltxUnicodeString g_strExportsFolder(u"exports/");
const PLTX::PltxUnicodeString g_strServiceListsFolder(u"./config/");
const PLTX::PltxUnicodeString g_strOgcFolder(u"/OGC/");
const PLTX::PltxUnicodeString g_strWmsFolder(u"/OGC/WMS/");
const PLTX::PltxUnicodeString g_strCustomMapsFolder(u"/Custom/");
const PLTX::PltxUnicodeString g_strTempFolder(u"/Temp/");
const PLTX::PltxUnicodeString g_strTempSettingsName(u"temp.xml");
const PLTX::PltxUnicodeString g_strSysConfigFile(u"sys.config");
const PLTX::PltxUnicodeString g_strUserConfigFile(u"user.config");
const PLTX::PltxUnicodeString g_strAccessKeyExt(u".tmp");
const PLTX::PltxUnicodeString g_strFileExtensionParam(u"jpg_png");
const PLTX::PltxUnicodeString g_strCompressTypeParam(u"zip");
const PLTX::PltxUnicodeString g_strLayerListSuffix(u"layer3dlist.xml");
const PLTX::PltxUnicodeString g_strVectorStyleSuffix(u"VectorLayerStyle.xml");
const PLTX::PltxUnicodeString g_strSceneListFile(u"Scenes.xml");
const PLTX::PltxUnicodeString g_strPluginVersionFile(u"pluginversion.xml");
const PLTX::PltxUnicodeString g_strDefaultCacheFolder(u"../Gavrona/Cache/");

Guarded<PLTX::PltxUnicodeString> g_strCachePath(PLTX::PltxUnicodeString(u"default"));
// Default-constructed, so it holds an empty string until set.
Guarded<PLTX::PltxUnicodeString> g_strTempSettingsFile;
// A bare mutex, not a Guarded value: it guards reads and writes of the file itself, and holds no
// value here.
std::mutex g_mutexTempSettingsFile;
Guarded<PLTX::PltxList<PLTX::PltxUnicodeString>> g_listModelExtensions;
Guarded<PLTX::PltxList<PLTX::PltxUnicodeString>> g_listImageExtensions;
Guarded<PLTX::PltxDict<PLTX::PltxUnicodeString, PLTX::PltxUnicodeString>> g_dictCacheAccessKeys;
