#pragma once

#include <KoBase/PltxUnicodeString.h>
#include <cstdint>
#include <vector>

namespace QZR
{
class QZMapCacheFile;

/// The description of a layer to make from an address (QZLayer3Ds::AddLayer): its kind, names,
/// tile cache and picture settings. A plain record copied field by field; the cache file is
/// only pointed at, never owned.
class QZLayerURLParameter
{
public:
    /// Every text empty, kind 0, no cache file, flag 1, no scales, image type 147 and the DPI of
    /// 0.28 mm pixels (635 / 7).
    QZLayerURLParameter();

    PLTX::PltxUnicodeString m_strURL;
    int32_t m_nLayerType = 0;
    PLTX::PltxUnicodeString m_strDataName;
    PLTX::PltxUnicodeString m_strLayerName;
    /// The tile cache the layer uses; not owned.
    QZMapCacheFile* m_pCacheFile = nullptr;
    uint8_t m_bFlag = 1;
    PLTX::PltxUnicodeString m_strLayersID;
    PLTX::PltxUnicodeString m_strPrjCoordSys;
    std::vector<double> m_vecScales;
    int32_t m_nImageType = 147;
    double m_dDPI = 635.0 / 7.0;
    /// Filled by QZLayer3Ds::AddLayer: where the new layer keeps its cache.
    PLTX::PltxUnicodeString m_strLocalCachePath;
    PLTX::PltxUnicodeString m_strDataTime;
    PLTX::PltxUnicodeString m_strText1;
    PLTX::PltxUnicodeString m_strText2;
};

} // namespace QZR
