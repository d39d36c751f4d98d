#pragma once

#include <KoBase/PltxUnicodeString.h>
#include <cstdint>

namespace QZR
{
/// The address of one map tile, as the page answers a tile request: where to fetch it and which
/// tile it is. A plain record whose fields are written directly.
struct QZMapDownloadRequest
{
    /// Address of the tile image.
    PLTX::PltxUnicodeString m_strURL;
    /// Denominator of the tile's scale (5000 for 1:5000).
    int32_t m_nScale = 0;
    /// The tile's scale, 0 to 1.
    double m_dScale = 0.0;
    int32_t m_nRow = 0;
    int32_t m_nCol = 0;
};

} // namespace QZR
