#include "Services/SceneDocument.h"

#include <KoNetToolkit/QZHttpHelper.h>

using PLTX::PltxUnicodeString;

namespace SceneDocument
{
PltxUnicodeString CutSceneDescription(std::string_view document)
{
    size_t end = document.find("<ovl:Layers>");
    if (end == std::string_view::npos)
        end = document.find("<ovl:Terrains>");
    if (end == std::string_view::npos)
        end = document.find("<ovl:Terrains/>");
    PltxUnicodeString head;
    if (end != std::string_view::npos)
        head.FromStd(document.substr(0, end));
    return head + u"</ovl:Scene>";
}

bool IsWebAddress(const PltxUnicodeString& dataSource)
{
    return dataSource.Find(PltxUnicodeString(u"http://")) >= 0 ||
           dataSource.Find(PltxUnicodeString(u"https://")) >= 0;
}

PltxUnicodeString LocalAlias(const PltxUnicodeString& remotePath)
{
    return PltxUnicodeString(u"../") + remotePath;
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
    if (dataName.IsEmpty() || serviceLength <= 0 || address.Right(tail.GetLength()) != tail)
        return std::nullopt;
    return address.Left(serviceLength);
}
} // namespace SceneDocument
