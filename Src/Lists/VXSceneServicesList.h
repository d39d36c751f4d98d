#pragma once

#include "Lists/VXSceneServiceInfo.h"

#include <KoBase/PltxArray.h>
#include <KoBase/PltxUnicodeString.h>
#include <boost/shared_ptr.hpp>
#include <firebreath/JSAPIAuto.h>
#include <string>

/// The page's list of the scenes a 3D data service publishes, from which it opens one with the
/// scene's "Open". The scene control makes one on the first read of its "SceneServicesList"
/// and hands out that object from then on.
///
/// `Load` keeps the service's scene list ("Scenes.xml") in the server's list folder below the
/// cache root; while the server's host does not answer, the copy of an earlier visit is read.
/// Entries of earlier loads stay until `RemoveAll`.
class VXSceneServicesList : public FB::JSAPIAuto
{
public:
    VXSceneServicesList();
    ~VXSceneServicesList() override;

    /// The server given to the last `Load`, as given.
    std::string GetServerRootAddress() const { return m_strServerRootAddress; }
    /// "Count": the number of scenes the list holds.
    int GetCount() const { return static_cast<int>(m_arrServiceInfos.GetSize()); }
    /// A string: the first entry of exactly that name; another value: the entry at that index.
    /// Null for a missing name or an index outside 0 to Count - 1 (logged).
    boost::shared_ptr<VXSceneServiceInfo> get_Item(const FB::variant& key) const;
    /// Appends the scenes of the list of `server` (trimmed). True also for a list without
    /// "list"; false when the login or the download fails, there is no list file or it does not
    /// read as XML.
    bool Load(const std::string& server);
    /// "RemoveAll": empties the list.
    void RemoveAll();

    /// Appends an entry of the scene name and the stored server address. Always true.
    bool AddServiceInfo(const PLTX::PltxUnicodeString& sceneName);

private:
    PLTX::PltxArray<boost::shared_ptr<VXSceneServiceInfo>> m_arrServiceInfos;
    std::string m_strServerRootAddress;
};
