#include "Lists/VXLayer3DWMTSServicesList.h"

#include "Conversions.h"
#include "Disk/CacheBudget.h"
#include "Services/LayerKinds.h"
#include "Services/VXSupportTools.h"

#include <KoMapServiceStub/QZMapServiceParamsManager.h>
#include <KoMapServiceStub/QZWMTSParams.h>
#include <boost/make_shared.hpp>

using PLTX::PltxUnicodeString;

VXLayer3DWMTSServicesList::VXLayer3DWMTSServicesList()
{
    using S = VXLayer3DWMTSServicesList;
    registerClassMembers<S>(
        [](auto& r)
        {
            // Layer names and the service they came from.
            r.Get("ServerRootAddress", &S::GetServerRootAddress);
            r.Get("Count", &S::GetCount);
            r.Method("get_Item", &S::get_Item);
            // Loading.
            r.Method("Load", &S::Load);
        });
}

VXLayer3DWMTSServicesList::~VXLayer3DWMTSServicesList() = default;

boost::shared_ptr<VXLayer3DWMTSServiceInfo>
VXLayer3DWMTSServicesList::get_Item(unsigned int index) const
{
    return boost::make_shared<VXLayer3DWMTSServiceInfo>(
        index < m_arrLayerNames.GetSize() ? m_arrLayerNames[index] : PltxUnicodeString());
}

bool VXLayer3DWMTSServicesList::Load(const std::string& address)
{
    m_pWMTSParams.Reset(nullptr);
    QZR::QZMapServiceParams* made =
        QZR::QZMapServiceParamsManager::MakeParams(QZR::QZWMTSParams::kCode);
    auto* params = dynamic_cast<QZR::QZWMTSParams*>(made);
    if (!params)
    {
        delete made;
        return false;
    }
    m_pWMTSParams.Reset(params);
    m_strServerRootAddress = address;
    const PltxUnicodeString addressText = StdStringToUnicode(address);
    const PltxUnicodeString bufferFolder =
        VXSupportTools::GetOnlineMapCacheDir(addressText, LayerKinds::VXLayer3DOGCWMTS);
    params->m_strServiceAddress = addressText;
    params->SetBufferPath(bufferFolder);
    const PltxUnicodeString name = params->GetCapabilitiesFileName();
    if (bufferFolder.IsEmpty() || name.IsEmpty())
    {
        m_pWMTSParams.Reset(nullptr);
        return false;
    }
    // The engine saves the capabilities it fetches over the buffered copy: a download into the
    // cache, counted as any other. A copy larger than the cache may keep is not kept, and the
    // load fails as a failed fetch does.
    const PltxUnicodeString document = bufferFolder + name;
    CacheBudget::Arrival arrival(document);
    arrival.SetAddress(addressText);
    bool read = false;
    if (params->IsReady())
        read = arrival.Keep();
    else if (params->LoadCapabilities(document))
    {
        CacheBudget::Touch(document);
        read = true;
    }
    if (!read)
    {
        m_pWMTSParams.Reset(nullptr);
        return false;
    }
    m_arrLayerNames.RemoveAll();
    params->GetLayerNames(m_arrLayerNames);
    return true;
}
