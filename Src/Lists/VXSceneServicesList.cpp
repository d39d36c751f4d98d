/*
 * Loads a 3D data service's scene list for the page and appends one entry per scene name. Load
 * fetches the list file, or rereads the cached copy, through ServiceListFiles and then walks it.
 * AddServiceInfo stamps each entry with the address Load stored, and get_Item finds entries by
 * name or by index.
 */
#include "Lists/VXSceneServicesList.h"

#include "Base/MessageLog.h"
#include "Conversions.h"
#include "GlobalConstants.h"
#include "Lists/ServiceListFiles.h"

#include <KoNetToolkit/QZGeoSpatialDownloadRequest.h>
#include <KoToolkit/QZMarkup.h>
#include <boost/make_shared.hpp>

using PLTX::PltxUnicodeString;

VXSceneServicesList::VXSceneServicesList()
{
    using S = VXSceneServicesList;
    registerClassMembers<S>(
        [](auto& r)
        {
            // Entries and the service they came from.
            r.Get("ServerRootAddress", &S::GetServerRootAddress);
            r.Get("Count", &S::GetCount);
            r.Method("get_Item", &S::get_Item);
            // Loading.
            r.Method("Load", &S::Load);
            r.Method("RemoveAll", &S::RemoveAll);
        });
}

VXSceneServicesList::~VXSceneServicesList() = default;

boost::shared_ptr<VXSceneServiceInfo> VXSceneServicesList::get_Item(const FB::variant& key) const
{
    return ServiceListFiles::FindEntry(m_arrServiceInfos,
                                       key,
                                       [](const VXSceneServiceInfo& info, const std::string& name)
                                       { return info.GetName() == name; });
}

void VXSceneServicesList::RemoveAll()
{
    m_arrServiceInfos.RemoveAll();
}

bool VXSceneServicesList::AddServiceInfo(const PltxUnicodeString& sceneName)
{
    auto info = boost::make_shared<VXSceneServiceInfo>();
    info->SetName(UnicodeToStdString(sceneName));
    info->SetServerRootAddress(m_strServerRootAddress);
    m_arrServiceInfos.Add(info);
    return true;
}

bool VXSceneServicesList::Load(const std::string& server)
{
    // The address is stored as given, before trimming and before any check, so even a failed Load
    // changes ServerRootAddress and the address that later entries carry.
    m_strServerRootAddress = server;
    PltxUnicodeString serverText = StdStringToUnicode(server);
    serverText.Trim();
    const PltxUnicodeString folder = ServiceListFiles::ListFolder(serverText);
    // Without a list folder, Load fails before any request is made.
    if (folder.IsEmpty())
        return false;
    const PltxUnicodeString url = QZR::QZGeoSpatialDownloadRequest::UrlGetSceneListInfo(
        serverText, PltxUnicodeString(), PltxUnicodeString(), 1.0);
    const PltxUnicodeString listFile = folder + g_strSceneListFile;
    bool online = false;
    QZR::QZMarkup markup;
    const PltxUnicodeString unreadable("a scene list that is no XML document: ");
    // Downloads the list into listFile or, while the host does not answer, reads the earlier copy.
    // Any failure ends Load with false and leaves the list unchanged.
    if (!ServiceListFiles::RefreshAndLoad(serverText,
                                          url,
                                          folder,
                                          listFile,
                                          markup,
                                          unreadable,
                                          "SceneServicesList.Load",
                                          online))
        return false;
    // A document without a "list" element counts as success and appends nothing.
    if (!markup.FindElem(u"list"))
        return true;
    // Each "ChildResource" is entered and then left again, so the next search goes on among its
    // siblings.
    while (markup.FindChildElem(u"ChildResource"))
    {
        markup.IntoElem();
        if (markup.FindChildElem(u"name"))
        {
            const PltxUnicodeString name = markup.GetChildData();
            // An empty name is logged but is still appended as an entry.
            if (name.IsEmpty())
                LOG_MESSAGE_CODE(400, u"EAc006", PltxUnicodeString());
            markup.ResetChildPos();
            // The entry goes after the entries of earlier loads, because Load never empties the
            // list.
            AddServiceInfo(name);
        }
        markup.OutOfElem();
    }
    return true;
}
