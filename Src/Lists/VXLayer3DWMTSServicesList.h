#pragma once

#include "Base/EngineHolder.h"
#include "Lists/VXLayer3DWMTSServiceInfo.h"

#include <KoBase/PltxArray.h>
#include <KoBase/PltxUnicodeString.h>
#include <boost/shared_ptr.hpp>
#include <firebreath/JSAPIAuto.h>
#include <string>

namespace QZR
{
class QZWMTSParams;
}

/// The page's list of the layer names an OGC WMTS service offers, read from the service's
/// capabilities through the engine's WMTS parameters. The scene control makes one on the first
/// read of its "Layer3DWMTSServicesList" and hands out that object from then on.
///
/// The capabilities are kept in the cache root's "OGC/" folder, counted toward the maximum cache
/// size as every download is; a service that cannot be reached is read from the copy of an
/// earlier visit.
class VXLayer3DWMTSServicesList : public FB::JSAPIAuto
{
public:
    VXLayer3DWMTSServicesList();
    ~VXLayer3DWMTSServicesList() override;

    /// The address given to the last `Load` that made its parameters.
    std::string GetServerRootAddress() const { return m_strServerRootAddress; }
    /// The number of layer names of the last successful `Load`.
    int GetCount() const { return static_cast<int>(m_arrLayerNames.GetSize()); }
    /// A new entry with the layer name at `index`; one with an empty name for an index not
    /// below Count (never null).
    boost::shared_ptr<VXLayer3DWMTSServiceInfo> get_Item(unsigned int index) const;
    /// Reads the layer names of the WMTS service at `address`, fetched or cached; false when no
    /// parameters can be made, neither the service nor the cache gives capabilities, or the
    /// fetched capabilities are larger than the cache may keep.
    bool Load(const std::string& address);

private:
    std::string m_strServerRootAddress;
    EngineHolder<QZR::QZWMTSParams> m_pWMTSParams;
    PLTX::PltxArray<PLTX::PltxUnicodeString> m_arrLayerNames;
};
