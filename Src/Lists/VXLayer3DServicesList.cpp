#include "Lists/VXLayer3DServicesList.h"

#include "Base/FilePaths.h"
#include "Base/MessageLog.h"
#include "Conversions.h"
#include "Disk/CachePaths.h"
#include "GlobalConstants.h"
#include "Lists/ServiceListFiles.h"
#include "Scene/SceneLoader.h"
#include "Services/LayerKinds.h"
#include "Services/ServerAccess.h"
#include "Services/VXSupportTools.h"

#include <KoNetToolkit/QZGeoSpatialDownloadRequest.h>
#include <KoToolkit/QZLogFile.h>
#include <KoToolkit/QZMarkup.h>
#include <boost/make_shared.hpp>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

using PLTX::PltxUnicodeString;
using QZR::QZMarkup;

namespace
{

/// True when the text is "false" in any letter case, blanks around it aside.
bool IsFalseText(PltxUnicodeString text)
{
    return text.Trim().CompareNoCase(PltxUnicodeString(u"false")) == 0;
}

/// The length of the white space an engine string's `Trim` removes at the start of the UTF-8
/// text, or at its end when `atEnd`: ASCII blanks, U+00A0 and U+3000.
size_t BlankRun(std::string_view text, bool atEnd)
{
    static constexpr std::string_view kBlanks[] = {
        " ", "\t", "\r", "\n", "\v", "\f", "\xC2\xA0", "\xE3\x80\x80"};
    size_t run = 0;
    for (bool more = true; more;)
    {
        more = false;
        const std::string_view rest = text.substr(atEnd ? 0 : run, text.size() - run);
        for (const std::string_view blank : kBlanks)
        {
            const bool found =
                rest.size() >= blank.size() &&
                rest.compare(atEnd ? rest.size() - blank.size() : 0, blank.size(), blank) == 0;
            if (found)
            {
                run += blank.size();
                more = true;
                break;
            }
        }
    }
    return run;
}

/// True when the UTF-8 text, blanks around it aside, is the ASCII word in any letter case, as
/// `CompareNoCase` of engine strings finds it: no letter beyond ASCII folds to an ASCII one.
bool IsWordText(std::string_view text, std::string_view word)
{
    // A text of the word's length holds no blank if it is the word.
    if (text.size() < word.size())
        return false;
    if (text.size() > word.size())
    {
        const size_t head = BlankRun(text, false);
        if (head == text.size())
            return word.empty();
        text = text.substr(head, text.size() - head - BlankRun(text, true));
        if (text.size() != word.size())
            return false;
    }
    for (size_t i = 0; i < text.size(); ++i)
    {
        const char c = text[i];
        if ((c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c) != word[i])
            return false;
    }
    return true;
}

/// The number at the start of the UTF-8 text (ending with a NUL) as an engine string's
/// `ToDouble` reads it: white space, U+00A0 and U+3000 included, is skipped, and the number
/// ends at the first character that cannot continue it, any beyond ASCII among them; a text
/// without one reads 0.
double NumberOfText(const char* text)
{
    for (;;)
    {
        const char c = *text;
        if (c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f')
            ++text;
        else if (std::strncmp(text, "\xC2\xA0", 2) == 0)
            text += 2;
        else if (std::strncmp(text, "\xE3\x80\x80", 3) == 0)
            text += 3;
        else
            break;
    }
    char* end = nullptr;
    const double value = std::strtod(text, &end);
    return end == text ? 0.0 : value;
}

/// The identity of one "Layer3D" entry; the type and data names in UTF-8, as the document
/// holds them.
struct EntryNames
{
    PltxUnicodeString name;
    std::string typeName;
    std::string dataName;
};

/// What a list's type name stands for.
struct ListKind
{
    std::string typeName; // in UTF-8
    int type = 0;
    bool vector = false;
};

/// The kind of a list's type name, made once per name in `known`: a list names few.
const ListKind& KindOfListName(const std::string& typeName, std::vector<ListKind>& known)
{
    for (const ListKind& kind : known)
    {
        if (kind.typeName == typeName)
            return kind;
    }
    PltxUnicodeString name;
    name.FromStd(typeName);
    known.push_back({typeName,
                     LayerKinds::ByListName(name),
                     name.CompareNoCase(PltxUnicodeString(u"VectorLayer")) == 0});
    return known.back();
}

/// The UTF-8 text as a page reads it back from an engine string: ASCII as it stands, anything
/// else through the engine string.
std::string ScriptText(std::string&& utf8)
{
    for (const char c : utf8)
    {
        if (static_cast<unsigned char>(c) >= 0x80)
            return UnicodeToStdString(PltxUnicodeString().FromStd(utf8));
    }
    return std::move(utf8);
}

/// Reads the children of the "Layer3D" entry at the main position, whatever their order; the
/// first child of each name counts. Empty names, types and data names are logged "EAc006".
void ReadEntry(QZMarkup& markup, EntryNames& names, VXLayer3DServiceRecord& record)
{
    enum Field
    {
        kName,
        kType,
        kData,
        kCaption,
        kDescription,
        kVisible,
        kMaxAltitude,
        kMinAltitude,
        kDistance,
        kAlwaysRender,
        kEditable,
        kSelectable,
        kFieldCount
    };
    static constexpr std::string_view kTags[kFieldCount] = {
        "name",
        "layer3DType",
        "dataName",
        "caption",
        "description",
        "visible",
        "maxVisibleAltitude",
        "minVisibleAltitude",
        "visibleDistance",
        "alwaysRender",
        "editable",
        "selectable",
    };
    bool seen[kFieldCount] = {};
    std::string spare;
    markup.ResetChildPos();
    while (markup.FindChildElem())
    {
        // Names are compared as the document holds them: no engine string per child and tag.
        const std::string_view tag = markup.GetChildTagNameUtf8();
        int field = 0;
        while (field < kFieldCount && tag != kTags[field])
            ++field;
        if (field == kFieldCount || seen[field])
            continue;
        seen[field] = true;
        // Each text is read as the document holds it: numbers and words straight from the
        // UTF-8, the texts kept made into engine strings once.
        std::string_view text = markup.GetChildDataUtf8View(spare);
        if (text.data() == spare.data())
            text = text.substr(0, text.find('\0')); // as the engine string reads it
        // Either way the text ends at a NUL, as the numbers' reading needs.
        switch (field)
        {
        case kName:
            names.name.FromStd(text);
            break;
        case kType:
            names.typeName.assign(text);
            break;
        case kData:
            names.dataName.assign(text);
            break;
        case kCaption:
            record.caption.FromStd(text);
            break;
        case kDescription:
            record.description.FromStd(text);
            break;
        case kVisible:
            record.visible = IsWordText(text, "false") ? 0 : 1;
            break;
        case kMaxAltitude:
            record.maxVisibleAltitude = NumberOfText(text.data());
            break;
        case kMinAltitude:
            record.minVisibleAltitude = NumberOfText(text.data());
            break;
        case kDistance:
            record.visibleDistance = NumberOfText(text.data());
            break;
        case kAlwaysRender:
            record.alwaysRender = IsWordText(text, "false") ? 0 : 1;
            break;
        case kEditable:
            record.editable = IsWordText(text, "true") ? 1 : 0;
            break;
        case kSelectable:
            record.selectable = IsWordText(text, "false") ? 0 : 1;
            break;
        }
        if (field <= kData && text.empty())
            LOG_MESSAGE_CODE(400, u"EAc006", PltxUnicodeString());
    }
}
} // namespace

VXLayer3DServicesList::VXLayer3DServicesList()
{
    using S = VXLayer3DServicesList;
    registerClassMembers<S>(
        [](auto& r)
        {
            // Entries and the service they came from.
            r.Get("Count", &S::GetCount);
            r.GetSet("ServerRootAddress", &S::GetServerRootAddress, &S::SetServerRootAddress);
            r.GetSet("SceneName", &S::GetSceneName, &S::SetSceneName);
            r.Method("get_Item", &S::get_Item);
            // Loading.
            r.Method("Load", &S::Load);
            r.Method("RemoveAll", &S::RemoveAll);
        });
}

VXLayer3DServicesList::~VXLayer3DServicesList()
{
    RemoveAll();
}

boost::shared_ptr<VXLayer3DServiceInfo>
VXLayer3DServicesList::get_Item(const FB::variant& key) const
{
    // Names are compared as engine texts, the page's converted once.
    const PltxUnicodeString wanted = key.is_of_type<std::string>()
                                         ? StdStringToUnicode(key.cast<std::string>())
                                         : PltxUnicodeString();
    return ServiceListFiles::FindEntry(
        m_arrServiceInfos,
        key,
        [&wanted](const VXLayer3DServiceInfo& info, const std::string&)
        { return info.GetEngineName() == wanted; });
}

void VXLayer3DServicesList::RemoveAll()
{
    m_arrServiceInfos.RemoveAll();
}

bool VXLayer3DServicesList::AddServiceInfo(const PltxUnicodeString& name,
                                           const PltxUnicodeString& typeName,
                                           const PltxUnicodeString& dataName,
                                           const VXLayer3DServiceRecord& record)
{
    auto info = boost::make_shared<VXLayer3DServiceInfo>();
    info->Assign(name, LayerKinds::ByListName(typeName), UnicodeToStdString(dataName), record);
    m_arrServiceInfos.Add(info);
    return true;
}

bool VXLayer3DServicesList::Load(const std::string& server, const std::string& sceneName)
{
    RemoveAll();
    m_strServerRootAddress = server;
    m_strSceneName = sceneName;
    PltxUnicodeString serverText = StdStringToUnicode(server);
    serverText.Trim();
    PltxUnicodeString sceneText = StdStringToUnicode(sceneName);
    sceneText.Trim();
    if (!IsSafeFileName(sceneText))
        return false;

    const PltxUnicodeString document = SceneLoader::FetchZippedSceneDocument(serverText, sceneText);
    const PltxUnicodeString folder = ServiceListFiles::ListFolder(serverText);
    if (folder.IsEmpty())
        return false;
    const PltxUnicodeString url = QZR::QZGeoSpatialDownloadRequest::UrlGetLayerListInfo(
        serverText, sceneText, PltxUnicodeString(), PltxUnicodeString(), 1.0);
    const PltxUnicodeString listFile = folder + sceneText + g_strLayerListSuffix;
    bool online = false;
    QZMarkup markup;
    const PltxUnicodeString unreadable("a layer list that is no XML document: ");
    if (!ServiceListFiles::RefreshAndLoad(serverText,
                                          url,
                                          folder,
                                          listFile,
                                          markup,
                                          unreadable,
                                          "Layer3DServicesList.Load",
                                          online))
        return false;
    if (markup.FindElem(u"MethodResult"))
    {
        if (markup.FindChildElem(u"isSucceed") && IsFalseText(markup.GetChildData()))
            return false;
        markup.ResetPos();
    }
    if (markup.FindElem(u"list") && !ReadEntries(markup, serverText, sceneText, folder, online))
        return false;
    if (!document.IsEmpty())
        return AttachSceneFragments(document);
    return true;
}

bool VXLayer3DServicesList::ReadEntries(QZMarkup& markup,
                                        const PltxUnicodeString& server,
                                        const PltxUnicodeString& sceneName,
                                        const PltxUnicodeString& folder,
                                        bool online)
{
    std::vector<ListKind> kinds; // of the type names met so far
    while (markup.FindChildElem(u"Layer3D"))
    {
        // The entry reads its fields into its own record.
        auto info = boost::make_shared<VXLayer3DServiceInfo>();
        VXLayer3DServiceRecord& record = info->Record();
        EntryNames names;
        markup.IntoElem();
        ReadEntry(markup, names, record);
        markup.OutOfElem();

        const ListKind& kind = KindOfListName(names.typeName, kinds);
        if (kind.vector)
        {
            const PltxUnicodeString styleName = names.name + g_strVectorStyleSuffix;
            if (!IsSafeFileName(styleName))
            {
                QZ_LOG(400, PltxUnicodeString("skipped a listed layer whose name is no file name"));
                continue;
            }
            const PltxUnicodeString styleFile = folder + styleName;
            if (online) // the layer list's refresh has made the folder
            {
                const PltxUnicodeString styleUrl =
                    QZR::QZGeoSpatialDownloadRequest::UrlGetLayerStyleInfo(server,
                                                                           sceneName,
                                                                           names.name,
                                                                           PltxUnicodeString(),
                                                                           PltxUnicodeString(),
                                                                           1.0);
                if (!ServerAccess::Fetch(styleUrl, styleFile))
                    return false;
            }
            QZMarkup style;
            if (IsPlainFile(styleFile) && style.Load(styleFile) && style.FindElem(u"ovl:Style"))
                record.style.FromXML(style.GetDoc(), 0);
        }
        info->AssignIdentity(
            std::move(names.name), kind.type, ScriptText(std::move(names.dataName)));
        m_arrServiceInfos.Add(std::move(info));
    }
    return true;
}

bool VXLayer3DServicesList::AttachSceneFragments(const PltxUnicodeString& document)
{
    QZMarkup markup;
    if (!markup.Load(document))
        return false;
    markup.SetEncoding(markup.GetEncoding());
    const PltxUnicodeString text = markup.GetDoc();
    if (text.Find(PltxUnicodeString(u"<ovl:Layer>")) < 0 &&
        text.Find(PltxUnicodeString(u"<ovl:Terrain>")) < 0)
        return false;

    // The first entry of each name, found once for the whole document.
    std::map<PltxUnicodeString, VXLayer3DServiceInfo*> firstOfName;
    for (const boost::shared_ptr<VXLayer3DServiceInfo>& info : m_arrServiceInfos)
        firstOfName.emplace(info->GetEngineName(), info.get());

    const std::pair<const char16_t*, const char16_t*> groups[] = {
        {u"ovl:Layers", u"ovl:Layer"},
        {u"ovl:Terrains", u"ovl:Terrain"},
    };
    for (const auto& [groupTag, entryTag] : groups)
    {
        markup.ResetChildPos();
        if (!markup.FindChildElem(groupTag))
            continue;
        markup.IntoElem();
        while (markup.FindChildElem(entryTag))
        {
            markup.IntoElem();
            const PltxUnicodeString fragment = markup.GetSubDoc();
            PltxUnicodeString name;
            if (markup.FindChildElem(u"ovl:LayerName"))
                name = markup.GetChildData();
            markup.OutOfElem();
            const auto found = firstOfName.find(name);
            if (found != firstOfName.end())
                found->second->SetEngineXml(fragment);
        }
        markup.OutOfElem();
    }
    return true;
}
