#pragma once

#include <KoBase/PltxUnicodeString.h>
#include <optional>
#include <string_view>

/// The scene document a server publishes: what a scene opening reads of it and of the addresses
/// its entries lead to. Plain functions on texts; nothing here touches the network.
namespace SceneDocument
{
/// The engine scene's own part of a document: the text in front of the first "<ovl:Layers>",
/// or, without one, the first "<ovl:Terrains>", or else the first "<ovl:Terrains/>", with
/// "</ovl:Scene>" appended. A document with none of them gives "</ovl:Scene>" alone.
/// The document is given in UTF-8; only the part kept becomes an engine string.
PLTX::PltxUnicodeString CutSceneDescription(std::string_view document);

/// True when a data source names a service on the web ("http://" or "https://" in it) rather
/// than a path in the cache.
bool IsWebAddress(const PLTX::PltxUnicodeString& dataSource);
/// `IsWebAddress` for a data source in UTF-8.
bool IsWebAddress(std::string_view dataSource);

/// The text a rewritten "ovl:DataSourceAlias" holds: "../" followed by the remote path, which is
/// also the configuration's path relative to the cached document's folder.
PLTX::PltxUnicodeString LocalAlias(const PLTX::PltxUnicodeString& remotePath);

/// The service address in a configuration address made by the data-configuration builder for
/// the data set `dataName`: the address without its query, less "/datas/" + data name +
/// "/config". Nothing for an address that does not parse or does not end so.
std::optional<PLTX::PltxUnicodeString>
ServiceOfConfigueURL(const PLTX::PltxUnicodeString& url, const PLTX::PltxUnicodeString& dataName);
} // namespace SceneDocument
