/*
 * Works on the text of a published scene document and the addresses it names, without network
 * access except for URL parsing by the HTTP helper. It can cut out the engine's part of the
 * document, tell web data sources from cache paths, rewrite a remote path as a relative alias and
 * recover a service address from a configuration address.
 */
#include "Services/SceneDocument.h"

#include <KoNetToolkit/QZHttpHelper.h>
#include <string>
#include <string_view>
#include <utility>

using PLTX::PltxUnicodeString;

namespace SceneDocument
{
PltxUnicodeString CutSceneDescription(std::string_view document)
{
    // The three marks are tried in order of preference. "<ovl:Terrains>" does not match
    // "<ovl:Terrains/>", so the third search is needed for an empty terrain list.
    size_t end = document.find("<ovl:Layers>");
    if (end == std::string_view::npos)
        end = document.find("<ovl:Terrains>");
    if (end == std::string_view::npos)
        end = document.find("<ovl:Terrains/>");
    // When no mark is found the head stays empty and only the closing tag is returned.
    PltxUnicodeString head;
    if (end != std::string_view::npos)
        head.FromStd(document.substr(0, end));
    return head + u"</ovl:Scene>";
}

bool IsWebAddress(const PltxUnicodeString& dataSource)
{
    const std::u16string_view text(dataSource.str());
    return text.find(u"http://") != std::u16string_view::npos ||
           text.find(u"https://") != std::u16string_view::npos;
}

bool IsWebAddress(std::string_view dataSource)
{
    // The marks are ASCII, which no other character's UTF-8 bytes hold.
    return dataSource.find("http://") != std::string_view::npos ||
           dataSource.find("https://") != std::string_view::npos;
}

PltxUnicodeString LocalAlias(const PltxUnicodeString& remotePath)
{
    std::u16string alias;
    alias.reserve(3 + remotePath.str().size());
    alias.append(u"../").append(remotePath.str());
    return PltxUnicodeString(std::move(alias));
}

std::optional<PltxUnicodeString> ServiceOfConfigueURL(const PltxUnicodeString& url,
                                                      const PltxUnicodeString& dataName)
{
    PltxUnicodeString address;
    PltxUnicodeString query;
    if (!QZR::QZHttpHelper::QZParseURL3(url, address, query))
        return std::nullopt;
    const PltxUnicodeString tail = PltxUnicodeString(u"/datas/") + dataName + u"/config";
    const int serviceLength = address.GetLength() - tail.GetLength();
    // A serviceLength of zero or less rejects an address that is only the tail, or one shorter
    // than it.
    if (dataName.IsEmpty() || serviceLength <= 0 || address.Right(tail.GetLength()) != tail)
        return std::nullopt;
    return address.Left(serviceLength);
}
} // namespace SceneDocument
