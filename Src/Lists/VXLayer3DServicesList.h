#pragma once

#include "Lists/VXLayer3DServiceInfo.h"

#include <KoBase/PltxArray.h>
#include <KoBase/PltxUnicodeString.h>
#include <boost/shared_ptr.hpp>
#include <firebreath/JSAPIAuto.h>
#include <string>

namespace QZR
{
class QZMarkup;
}

/// The page's list of the layers a 3D data service publishes for one scene, from which it adds
/// layers to the scene. The scene control makes one on the first read of its
/// "Layer3DServicesList" and hands out that object from then on.
///
/// `Load` keeps the service's layer list ("<scene>layer3dlist.xml") and the styles of its vector
/// layers ("<layer>VectorLayerStyle.xml") in the server's list folder below the cache root; while
/// the server's host does not answer, the copies of an earlier visit are read.
class VXLayer3DServicesList : public FB::JSAPIAuto
{
public:
    VXLayer3DServicesList();
    ~VXLayer3DServicesList() override;

    /// "Count": the number of layers the list holds.
    int GetCount() const { return static_cast<int>(m_arrServiceInfos.GetSize()); }
    /// "ServerRootAddress": the address of the data server the list was loaded from.
    std::string GetServerRootAddress() const { return m_strServerRootAddress; }
    void SetServerRootAddress(const std::string& server) { m_strServerRootAddress = server; }
    /// "SceneName": the name of the scene whose layers the list holds.
    std::string GetSceneName() const { return m_strSceneName; }
    void SetSceneName(const std::string& sceneName) { m_strSceneName = sceneName; }
    /// A string: the first entry of exactly that name; another value: the entry at that index.
    /// Null for a missing name or an index outside 0 to Count - 1 (logged).
    boost::shared_ptr<VXLayer3DServiceInfo> get_Item(const FB::variant& key) const;
    /// Empties the list, then reads the layer list of the scene `sceneName` of `server` (both
    /// trimmed). False when the scene name is no file name, the login, the list or a style
    /// download fails, there is no list file, the service answers "isSucceed" "false", the list
    /// does not read as XML, or the scene document holds no layer or terrain entry; the entries
    /// read before a failure stay.
    bool Load(const std::string& server, const std::string& sceneName);
    /// "RemoveAll": empties the list.
    void RemoveAll();

    /// Appends an entry; `typeName` gives its type (0 for an unknown name). Always true.
    bool AddServiceInfo(const PLTX::PltxUnicodeString& name,
                        const PLTX::PltxUnicodeString& typeName,
                        const PLTX::PltxUnicodeString& dataName,
                        const VXLayer3DServiceRecord& record);

private:
    /// Reads the "Layer3D" entries of the list; false when a style download fails.
    bool ReadEntries(QZR::QZMarkup& markup,
                     const PLTX::PltxUnicodeString& server,
                     const PLTX::PltxUnicodeString& sceneName,
                     const PLTX::PltxUnicodeString& folder,
                     bool online);
    /// Gives each entry the scene document's fragment of its name; false when the document
    /// holds no layer or terrain entry.
    bool AttachSceneFragments(const PLTX::PltxUnicodeString& document);

    PLTX::PltxArray<boost::shared_ptr<VXLayer3DServiceInfo>> m_arrServiceInfos;
    std::string m_strServerRootAddress;
    std::string m_strSceneName;
};
